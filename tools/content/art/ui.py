"""Screens and their furniture: backgrounds, panels, dialogs, plates, buttons, tabs, badges,
stars, level and mode buttons, loading frames and the game screen's bars."""

import math
import random

import canvas as cv
from canvas import OUTLINE, darker, lighter, mix
import icons
import shapes
import text_art
from shapes import COLOURS

CREAM = cv.rgb("#fff3d6")
AMBER = cv.rgb("#f7a531")
SKY_TOP = cv.rgb("#5ec8ff")
SKY_LOW = cv.rgb("#7b5cff")
NIGHT = cv.rgb("#2b2f6e")
GREEN = cv.rgb("#5fd13a")
BUTTON_COLOURS = {
    "green": cv.rgb("#5fd13a"), "orange": cv.rgb("#ff9a2e"), "blue": cv.rgb("#2fa8ff"),
    "purple": cv.rgb("#a55cff"), "red": cv.rgb("#ff5a5a"), "pink": cv.rgb("#ff6fb1"),
    "grey": cv.rgb("#a0a6b8"), "teal": cv.rgb("#27c9b0"), "gold": cv.rgb("#ffc83a"),
}


def _colour(spec, key="colour", default="orange"):
    value = spec.get(key, default)
    return BUTTON_COLOURS[value] if value in BUTTON_COLOURS else cv.rgb(value)


def _button_body(ctx, shape, x, y, w, h, colour, line=5):
    def path(c):
        if shape == "round":
            c.new_sub_path()
            c.save()
            c.translate(x + w / 2, y + h / 2)
            c.scale(w / 2, h / 2)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()
        else:
            cv.rounded_rect(c, x, y, w, h, min(w, h) * (0.5 if shape == "pill" else 0.26))

    # a darker rim under the face gives the button its thickness
    ctx.save()
    ctx.translate(0, line * 1.2)
    path(ctx)
    ctx.set_source_rgb(*darker(colour, 0.45))
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(line)
    ctx.stroke()
    ctx.restore()
    cv.glossy_fill(ctx, path, lighter(colour, 0.3), darker(colour, 0.15), y, y + h, line=line,
                   gloss=0.5, shadow=False)
    return path


def round_button(spec, frame):
    size = spec.get("size", 110)
    w = spec.get("width", size)
    h = spec.get("height", size)
    pad = 6
    s, ctx = cv.surface(w + 2 * pad, h + 2 * pad + 6)
    _button_body(ctx, spec.get("shape", "round"), pad, pad, w, h, _colour(spec))
    icons.draw(ctx, spec["icon"], pad + w / 2, pad + h / 2, min(w, h) / 2 * spec.get("scale", 1))
    return s


def word_button(spec, frame):
    w, h = spec["width"], spec["height"]
    pad = 6
    s, ctx = cv.surface(w + 2 * pad, h + 2 * pad + 6)
    _button_body(ctx, spec.get("shape", "pill"), pad, pad, w, h, _colour(spec))
    size = text_art.fit_size(spec["text"], w - 40, h * 0.5)
    text_art.centred_text(ctx, spec["text"], pad + w / 2, pad + h / 2, size, (1, 1, 1),
                          outline_width=size * 0.09, bottom=cv.rgb("#fff2c2"))
    return s


def icon(spec, frame):
    size = spec.get("size", 80)
    s, ctx = cv.surface(size, size)
    icons.draw(ctx, spec["icon"], size / 2, size / 2, size / 2 * spec.get("scale", 0.95))
    return s


def tab(spec, frame):
    """A tab above the achievements dialog; the off state is dimmer and flatter."""
    w, h = 150, 112
    s, ctx = cv.surface(w, h)
    colour = _colour(spec) if spec["on"] else mix(_colour(spec), (0.55, 0.55, 0.62), 0.6)

    def path(c):
        c.new_sub_path()
        c.move_to(6, h)
        c.line_to(6, 26)
        c.curve_to(6, 8, 14, 6, 30, 6)
        c.line_to(w - 30, 6)
        c.curve_to(w - 14, 6, w - 6, 8, w - 6, 26)
        c.line_to(w - 6, h)
        c.close_path()

    cv.glossy_fill(ctx, path, lighter(colour, 0.3), darker(colour, 0.15), 6, h, line=5,
                   gloss=0.5 if spec["on"] else 0.2, shadow=False)
    icons.draw(ctx, spec["icon"], w / 2, h / 2 + 4, 36)
    return s


def _panel(ctx, x, y, w, h, body, rim, radius=36, line=6, rim_width=14):
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, x, y, w, h, radius), lighter(rim, 0.25),
                   darker(rim, 0.2), y, y + h, line=line, gloss=0.35)
    ix, iy, iw, ih = x + rim_width, y + rim_width, w - 2 * rim_width, h - 2 * rim_width
    cv.rounded_rect(ctx, ix, iy, iw, ih, max(4, radius - rim_width * 0.6))
    ctx.set_source(cv.vertical_gradient(iy, iy + ih, [(0, lighter(body, 0.3)), (1, body)]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*darker(rim, 0.35), 0.9)
    ctx.set_line_width(3)
    ctx.stroke()


def panel(spec, frame):
    """Dialogs and plates: a rim in one colour around a lighter body. Nine-slice panels keep
    their corners inside the insets the game gives them."""
    w, h = spec["width"], spec["height"]
    pad = 8
    s, ctx = cv.surface(w + 2 * pad, h + 2 * pad)
    body = _colour(spec, "body", "#fff3d6")
    rim = _colour(spec, "rim", "#f7a531")
    _panel(ctx, pad, pad, w, h, body, rim, spec.get("radius", 36),
           rim_width=spec.get("rim_width", 14))
    if spec.get("studs"):
        for x, y in ((pad + 22, pad + 22), (pad + w - 22, pad + 22), (pad + 22, pad + h - 22),
                     (pad + w - 22, pad + h - 22)):
            ctx.arc(x, y, 5, 0, 2 * math.pi)
            ctx.set_source_rgb(*lighter(rim, 0.6))
            ctx.fill_preserve()
            ctx.set_source_rgb(*OUTLINE)
            ctx.set_line_width(2)
            ctx.stroke()
    return s


def ribbon(spec, frame):
    """A banner with folded ends carrying a word."""
    w, h = spec["width"], spec["height"]
    s, ctx = cv.surface(w, h + 20)
    colour = _colour(spec, default="red")
    fold = darker(colour, 0.35)
    for side in (-1, 1):
        x0 = w / 2 + side * (w / 2 - 4)
        x1 = w / 2 + side * (w / 2 - 70)
        pts = [(x0, h * 0.35), (x1, h * 0.35), (x1, h + 10), (x0, h + 10),
               (x0 - side * 24, h * 0.35 + (h * 0.65 + 10) / 2)]
        cv.polygon(ctx, [pts[0], pts[1], pts[2], pts[3], pts[4]])
        ctx.set_source_rgb(*fold)
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(5)
        ctx.stroke()
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 50, 4, w - 100, h - 4, 16),
                   lighter(colour, 0.3), darker(colour, 0.15), 4, h, line=5, gloss=0.45)
    if spec.get("text"):
        size = text_art.fit_size(spec["text"], w - 150, h * 0.55)
        text_art.centred_text(ctx, spec["text"], w / 2, h / 2 + 2, size, (1, 1, 1),
                              outline_width=size * 0.09, bottom=cv.rgb("#ffe7a8"))
    return s


def badge(spec, frame):
    size = spec.get("size", 56)
    s, ctx = cv.surface(size, size)
    r = size / 2 - 4
    red = cv.rgb("#ff4655")
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.arc(size / 2, size / 2, r, 0,
                                                           2 * math.pi)),
                   lighter(red, 0.3), darker(red, 0.2), 4, size - 4, line=4, gloss=0.5,
                   shadow=False)
    return s


def orb(spec, frame):
    size = spec.get("size", 60)
    s, ctx = cv.surface(size, size)
    import pieces
    pieces.draw_orb(ctx, size / 2, size / 2, size / 2 - 4, 0.0)
    return s


def star(spec, frame):
    size = spec["size"]
    s, ctx = cv.surface(size, size)
    c = size / 2
    r = size / 2 - 5
    kind = spec.get("style", "gold")
    if kind == "holder":
        shapes.star(ctx, c, c + 1, r, 0.5)
        ctx.set_source_rgba(0.25, 0.2, 0.4, 0.55)
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(max(2.5, size * 0.05))
        ctx.stroke()
        return s
    gold = cv.rgb("#ffd23a")
    cv.glossy_fill(ctx, lambda cc: shapes.star(cc, c, c, r, 0.5), lighter(gold, 0.35),
                   darker(gold, 0.25), c - r, c + r, line=max(2.5, size * 0.06), gloss=0.55,
                   shadow=size > 40)
    return s


def level_button(spec, frame):
    w, h = 132, 140
    s, ctx = cv.surface(w, h)
    locked = spec.get("locked", False)
    colour = cv.rgb("#8f96ad") if locked else cv.rgb("#2fa8ff")
    _button_body(ctx, "square", 8, 8, w - 16, h - 30, colour)
    if locked:
        icons.draw(ctx, "lock", w / 2, (h - 22) / 2 + 4, 40)
    return s


def mode_button(spec, frame):
    w, h = 560, 150
    s, ctx = cv.surface(w + 12, h + 18)
    colour = _colour(spec)
    _button_body(ctx, "square", 6, 6, w, h, colour, line=6)
    cx, cy = 6 + 84, 6 + h / 2
    ctx.arc(cx, cy, 52, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.fill()
    icons.draw(ctx, spec["icon"], cx, cy, 54)
    size = text_art.fit_size(spec["text"], w - 200, 62)
    text_art.centred_text(ctx, spec["text"], 6 + (w + 150) / 2, cy, size, (1, 1, 1),
                          outline_width=5.5, bottom=cv.rgb("#fff2c2"))
    return s


def _bubbles(ctx, rng, w, h, count, alpha, rmax=26):
    for _ in range(count):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(4, rmax)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, alpha * rng.uniform(0.4, 1))
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.arc(x - r * 0.35, y - r * 0.35, r * 0.22, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, alpha)
        ctx.fill()


def _sky(ctx, w, h, top, low, seed):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(cv.vertical_gradient(0, h, [(0, top), (1, low)]))
    ctx.fill()
    # soft diagonal rays from the top centre
    ctx.save()
    ctx.translate(w / 2, -80)
    for i in range(14):
        ctx.rotate(2 * math.pi / 14)
        ctx.move_to(0, 0)
        ctx.line_to(-90, h * 1.6)
        ctx.line_to(90, h * 1.6)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.05)
        ctx.fill()
    ctx.restore()
    _bubbles(ctx, random.Random(seed), w, h, 46, 0.22)


def _hills(ctx, w, h, colour, base, amp, seed):
    rng = random.Random(seed)
    ctx.move_to(0, h)
    ctx.line_to(0, base)
    x = 0
    while x < w:
        nx = x + rng.uniform(120, 220)
        ctx.curve_to(x + (nx - x) * 0.3, base - amp * rng.uniform(0.5, 1.2),
                     x + (nx - x) * 0.7, base - amp * rng.uniform(0.5, 1.2), nx, base)
        x = nx
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.5)
    ctx.set_line_width(4)
    ctx.stroke()


def background(spec, frame):
    w, h = spec.get("width", 800), spec.get("height", 1800)
    s, ctx = cv.surface(w, h)
    scene = spec["scene"]
    palettes = {
        "home": (cv.rgb("#63d3ff"), cv.rgb("#9a7bff")),
        "select": (cv.rgb("#ffb86b"), cv.rgb("#ff6fa0")),
        "loading": (cv.rgb("#6f7bff"), cv.rgb("#2b2f6e")),
        "game": (cv.rgb("#4d3c9e"), cv.rgb("#251f5c")),
    }
    top, low = palettes[scene]
    _sky(ctx, w, h, top, low, len(scene) * 31)
    if scene in ("home", "select", "loading"):
        _hills(ctx, w, h, mix(low, (0.3, 0.8, 0.5), 0.45), h - 330, 70, 3)
        _hills(ctx, w, h, mix(low, (0.2, 0.65, 0.4), 0.6), h - 200, 60, 9)
    if scene == "game":
        # faint lab tiles so that the long middle does not look empty when it stretches
        ctx.set_source_rgba(1, 1, 1, 0.035)
        for y in range(0, h, 80):
            for x in range((y // 80) % 2 * 80, w, 160):
                ctx.rectangle(x, y, 80, 80)
        ctx.fill()
    return s


def lab(spec, frame):
    """The home screen's lab bench with bubbling pots, standing on the lower left."""
    w, h = 800, 560
    s, ctx = cv.surface(w, h)
    wood = cv.rgb("#b36b3a")
    # shelf
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 20, 150, 330, 24, 8), lighter(wood, 0.2),
                   darker(wood, 0.2), 150, 174, line=5, gloss=0.3)
    import pieces
    for i, name in enumerate(("red", "blue", "yellow", "green")):
        ctx.save()
        ctx.translate(36 + i * 76, 150 - 78)
        ctx.scale(0.9, 0.9)
        pieces.draw_pot(ctx, name)
        ctx.restore()
    # bench
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, -20, 360, 560, 44, 12), lighter(wood, 0.25),
                   darker(wood, 0.15), 360, 404, line=6, gloss=0.35)
    for x in (30, 470):
        cv.glossy_fill(ctx, lambda c, x=x: cv.rounded_rect(c, x, 400, 40, 170, 8), wood,
                       darker(wood, 0.35), 400, 570, line=6, gloss=0.1, shadow=False)
    for i, name in enumerate(("purple", "orange", "white")):
        ctx.save()
        ctx.translate(90 + i * 120, 360 - 104)
        ctx.scale(1.15, 1.15)
        pieces.draw_pot(ctx, name)
        ctx.restore()
    _bubbles(ctx, random.Random(4), 400, 250, 10, 0.6, 14)
    return s


def light(spec, frame):
    size = spec.get("size", 800)
    s, ctx = cv.surface(size, size)
    colour = _colour(spec)
    c = size / 2
    ctx.save()
    ctx.translate(c, c)
    for i in range(16):
        ctx.rotate(2 * math.pi / 16)
        ctx.move_to(0, 0)
        ctx.line_to(-60, c)
        ctx.line_to(60, c)
        ctx.close_path()
    ctx.restore()
    ctx.set_source(cv.radial(c, c, c, [(0, (*lighter(colour, 0.5), 0.7)), (1, (*colour, 0))]))
    ctx.fill()
    cv.glow(ctx, c, c, c * 0.6, lighter(colour, 0.6), 0.8)
    return s


def result_panel(spec, frame):
    w, h = spec["width"], spec["height"]
    s, ctx = cv.surface(w + 16, h + 16)
    rim = _colour(spec, "rim")
    body = _colour(spec, "body")
    _panel(ctx, 8, 8, w, h, body, rim, 40, rim_width=16)
    return s


def spinner(spec, frame):
    """Ten dots round a circle, the bright one a step further each frame."""
    size = 100
    s, ctx = cv.surface(size, size)
    c = size / 2
    for i in range(10):
        a = 2 * math.pi * i / 10 - math.pi / 2
        age = (frame.index - i) % 10
        alpha = 1.0 - age / 10
        ctx.arc(c + 36 * math.cos(a), c + 36 * math.sin(a), 6 + 3 * alpha, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.25 + 0.75 * alpha)
        ctx.fill_preserve()
        ctx.set_source_rgba(*OUTLINE, 0.6)
        ctx.set_line_width(2)
        ctx.stroke()
    return s


def loading_flask(spec, frame):
    """The loading screen's flask filling up: played 1 to 5 and back, so it bubbles up and
    settles."""
    size = 160
    s, ctx = cv.surface(size, size)
    p = frame.p
    cx, cy, r = size / 2, size / 2 + 18, 46
    glass = (0.85, 0.95, 1.0)
    ctx.save()
    shapes.outline(ctx, "circle", cx, cy, r)
    ctx.clip()
    level = cy + r - (0.35 + 0.45 * p) * 2 * r
    ctx.rectangle(0, level, size, size)
    ctx.set_source(cv.vertical_gradient(level, cy + r, [(0, lighter(COLOURS["green"], 0.3)),
                                                        (1, darker(COLOURS["green"], 0.2))]))
    ctx.fill()
    rng = random.Random(21)
    for _ in range(6):
        bx, by = rng.uniform(cx - 30, cx + 30), rng.uniform(level, cy + r)
        by -= p * 30
        ctx.arc(bx, by, rng.uniform(3, 7), 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.7)
        ctx.fill()
    ctx.restore()
    shapes.outline(ctx, "circle", cx, cy, r)
    ctx.set_source_rgba(*glass, 0.25)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5)
    ctx.stroke()
    cv.rounded_rect(ctx, cx - 14, cy - r - 34, 28, 38, 6)
    ctx.set_source_rgba(*glass, 0.35)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.stroke()
    for k in range(int(1 + p * 4)):
        bx = cx + 12 * math.sin(k * 2.1 + p * 4)
        by = cy - r - 40 - k * 9
        ctx.arc(bx, by, 4 + k, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.8 - k * 0.12)
        ctx.fill()
    return s


def scroll_track(spec, frame):
    w, h = 16, 80
    s, ctx = cv.surface(w, h)
    cv.rounded_rect(ctx, 2, 2, w - 4, h - 4, 6)
    ctx.set_source_rgba(*darker(AMBER, 0.3), 0.6)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.7)
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def bar(spec, frame):
    w, h = spec.get("width", 360), spec.get("height", 34)
    s, ctx = cv.surface(w, h)
    if spec["part"] == "bg":
        cv.rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
        ctx.set_source_rgb(*darker(NIGHT, 0.3))
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(4)
        ctx.stroke()
    else:
        green = cv.rgb("#6ee04a")
        cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 5, 5, w - 10, h - 10, (h - 10) / 2),
                       lighter(green, 0.3), darker(green, 0.2), 5, h - 5, line=0, gloss=0.55,
                       outline=None, shadow=False)
    return s


def metal(spec, frame):
    w, h = spec.get("width", 230), spec.get("height", 44)
    s, ctx = cv.surface(w, h)
    steel = cv.rgb("#c9d3e6")
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 3, 3, w - 6, h - 8, (h - 8) / 2),
                   lighter(steel, 0.3), darker(steel, 0.35), 3, h - 5, line=4, gloss=0.6)
    cv.rounded_rect(ctx, 12, 10, w - 24, h - 22, (h - 22) / 2)
    ctx.set_source_rgb(*darker(NIGHT, 0.2))
    ctx.fill()
    return s


def top_bar(spec, frame):
    w, h = 800, 300
    s, ctx = cv.surface(w, h)
    body = cv.rgb("#6c4bd8")

    def path(c):
        c.new_sub_path()
        c.move_to(0, 0)
        c.line_to(w, 0)
        c.line_to(w, h - 60)
        c.curve_to(w, h - 20, w - 30, h - 14, w - 70, h - 14)
        c.line_to(70, h - 14)
        c.curve_to(30, h - 14, 0, h - 20, 0, h - 60)
        c.close_path()

    cv.glossy_fill(ctx, path, lighter(body, 0.2), darker(body, 0.25), 0, h - 14, line=6,
                   gloss=0.25)
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.set_line_width(3)
    ctx.move_to(20, h - 40)
    ctx.line_to(w - 20, h - 40)
    ctx.stroke()
    return s


def bottom_decor(spec, frame):
    w, h = 800, 230
    s, ctx = cv.surface(w, h)
    _hills(ctx, w, h, cv.rgb("#3a2f86"), 110, 50, 12)
    _hills(ctx, w, h, cv.rgb("#2c2470"), 170, 35, 5)
    _bubbles(ctx, random.Random(8), w, 120, 14, 0.3, 16)
    return s


def score_plate(spec, frame):
    w, h = 270, 112
    s, ctx = cv.surface(w, h)
    colour = _colour(spec)
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 6, 6, w - 12, h - 14, 30),
                   lighter(colour, 0.3), darker(colour, 0.2), 6, h - 8, line=5, gloss=0.45)
    return s


def box_ingame(spec, frame):
    """The board's frame: rim thick enough for the nine-slice insets (38 sides and bottom, 50
    at the top, where a crest sits)."""
    w, h = 200, 220
    s, ctx = cv.surface(w, h)
    rim = cv.rgb("#8f6cff")
    _panel(ctx, 4, 16, w - 8, h - 20, cv.rgb("#2b2f6e"), rim, 32, rim_width=22)
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, w / 2 - 40, 2, 80, 28, 14),
                   lighter(cv.rgb("#ffc83a"), 0.3), darker(cv.rgb("#ffc83a"), 0.2), 2, 30,
                   line=4, gloss=0.5, shadow=False)
    return s


def character(spec, frame):
    import skeletons
    return skeletons.still(spec["skeleton"])


# Every help page's lines share one size; a line too long for it fails the build.
HELP_TEXT_SIZE = 30


def _help_demo(ctx, demo, w, cy):
    """The picture of a help page: the pieces and tiles the page talks about."""
    import board
    import pieces

    def picture(surface, x, y):
        ctx.set_source_surface(surface, x, y)
        ctx.paint()

    def pot(name, x, y):
        ctx.save()
        ctx.translate(x, y)
        pieces.draw_pot(ctx, name)
        ctx.restore()

    if demo == "swap":
        for i, n in enumerate(["red", "red", "blue", "red", "green"]):
            pot(n, w / 2 - 230 + i * 92, cy - 44)
        icons.draw(ctx, "forward", w / 2 + 18, cy + 90, 40)
    elif demo == "special":
        for i, (n, arrow) in enumerate((("blue", "row"), ("green", "column"),
                                        ("purple", "cross"))):
            x = w / 2 - 200 + i * 200
            pot(n, x - 44, cy - 60)
            picture(board.special_arrow({"direction": arrow}, None), x - 42, cy - 58)
        ctx.save()
        ctx.translate(w / 2 - 44, cy + 60)
        pieces.draw_orb(ctx, 44, 48, 38, 0.0)
        ctx.restore()
    elif demo == "covers":
        for i, (n, painter, layer) in enumerate((("green", board.cover, 1),
                                                 ("orange", board.ice_block, 1),
                                                 ("blue", board.ice_block, 2))):
            x = w / 2 - 196 + i * 150
            pot(n, x + 2, cy - 44)
            picture(painter({"layer": layer}, None), x, cy - 46)
    elif demo == "locks":
        pot("purple", w / 2 - 150, cy - 44)
        picture(board.lock({}, None), w / 2 - 152, cy - 46)
        picture(board.stone({}, None), w / 2 + 60, cy - 46)
    elif demo == "scient":
        ctx.save()
        ctx.translate(w / 2 - 44, cy - 110)
        pieces.draw_scient(ctx, 44, 44)
        ctx.restore()
        pot("yellow", w / 2 - 44, cy - 20)
        picture(board.exit_marker({}, None), w / 2 - 30, cy + 80)
    elif demo == "butterfly":
        for i, colour in enumerate(("red", "blue")):
            picture(pieces.monster({"colour": colour}, None), w / 2 - 150 + i * 200, cy - 60)
        icons.draw(ctx, "forward", w / 2, cy + 90, 40)
    elif demo == "clock":
        pot("green", w / 2 - 44, cy - 44)
        picture(pieces.clock_round({}, None), w / 2 + 6, cy - 70)


def help_page(spec, frame):
    """A help page: a title, a picture of what it explains and a few short lines, all of one
    size."""
    w, h = 680, 960
    s, ctx = cv.surface(w, h)
    _panel(ctx, 6, 6, w - 12, h - 12, CREAM, cv.rgb("#2fa8ff"), 44, rim_width=18)
    title_size = text_art.fit_size(spec["title"], w - 120, 60)
    text_art.centred_text(ctx, spec["title"], w / 2, 90, title_size, cv.rgb("#ffd640"),
                          outline_width=6)
    _help_demo(ctx, spec["demo"], w, 330)
    y = 560
    for line in spec["lines"]:
        if text_art.fit_size(line, w - 100, HELP_TEXT_SIZE) < HELP_TEXT_SIZE:
            raise ValueError(f"{spec['name']}: '{line}' is too long for one help line")
        text_art.centred_text(ctx, line, w / 2, y, HELP_TEXT_SIZE, cv.rgb("#6b3a12"),
                              outline=None, outline_width=0, bottom=cv.rgb("#4a260a"),
                              gloss=False, shadow=False)
        y += 70
    return s


def demo_picture(spec, frame):
    w, h = 500, 300
    s, ctx = cv.surface(w, h)
    _panel(ctx, 4, 4, w - 8, h - 8, cv.rgb("#dff3ff"), cv.rgb("#2fa8ff"), 30, rim_width=12)
    icons.draw(ctx, "controller", w / 2, h / 2, 90)
    return s


def logo(spec, frame):
    """The game's name over a rainbow orb and two pots."""
    w, h = 620, 300
    s, ctx = cv.surface(w, h)
    import pieces
    ctx.save()
    ctx.translate(w / 2 - 80, 0)
    ctx.scale(1.8, 1.8)
    pieces.draw_orb(ctx, 44, 48, 38, 0.1)
    ctx.restore()
    for x, name in ((40, "red"), (w - 128, "blue")):
        ctx.save()
        ctx.translate(x, 60)
        pieces.draw_pot(ctx, name)
        ctx.restore()
    text_art.centred_text(ctx, "KELM", w / 2, 150, 110, cv.rgb("#ffe25a"), outline_width=9,
                          bottom=cv.rgb("#ff8a1c"))
    text_art.centred_text(ctx, "TESSARO", w / 2, 250, 96, cv.rgb("#8fe8ff"), outline_width=9,
                          bottom=cv.rgb("#2f8cff"))
    return s


def new_badge(spec, frame):
    """The home screen's promotion button: a controller with a "NEW" tag."""
    s, ctx = cv.surface(124, 124)
    _button_body(ctx, "round", 6, 6, 106, 106, BUTTON_COLOURS["pink"])
    icons.draw(ctx, "controller", 59, 66, 44)
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 20, 6, 80, 34, 14), cv.rgb("#fff27a"),
                   cv.rgb("#ffc83a"), 6, 40, line=4, gloss=0.4, shadow=False)
    text_art.centred_text(ctx, "NEW", 60, 23, 26, cv.rgb("#ff4655"), outline=None,
                          outline_width=0, gloss=False, shadow=False)
    return s


PAINTERS = {
    "logo": logo,
    "new_badge": new_badge,
    "round_button": round_button,
    "word_button": word_button,
    "icon": icon,
    "tab": tab,
    "panel": panel,
    "ribbon": ribbon,
    "badge": badge,
    "orb": orb,
    "star": star,
    "level_button": level_button,
    "mode_button": mode_button,
    "background": background,
    "lab": lab,
    "light": light,
    "result_panel": result_panel,
    "spinner": spinner,
    "loading_flask": loading_flask,
    "scroll_track": scroll_track,
    "bar": bar,
    "metal": metal,
    "top_bar": top_bar,
    "bottom_decor": bottom_decor,
    "score_plate": score_plate,
    "box_ingame": box_ingame,
    "character": character,
    "help_page": help_page,
    "demo_picture": demo_picture,
}
