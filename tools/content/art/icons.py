"""Icons drawn onto buttons, tabs and badges: white glyphs with the house outline, each
centred on (cx, cy) inside radius r."""

import math

import canvas as cv
from canvas import OUTLINE, darker, lighter
import shapes

WHITE = (1, 1, 1)
GOLD = cv.rgb("#ffc83a")


def _finish(ctx, fill=WHITE, line=None):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(line or 6)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*fill)
    ctx.fill()


def _stroke_icon(ctx, width, colour=WHITE):
    path = ctx.copy_path()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width + 6)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


def pause(ctx, cx, cy, r):
    for side in (-1, 1):
        cv.rounded_rect(ctx, cx + side * r * 0.32 - r * 0.17, cy - r * 0.5, r * 0.34, r, r * 0.1)
    _finish(ctx)


def play(ctx, cx, cy, r):
    cv.soft_polygon(ctx, [(cx - r * 0.38, cy - r * 0.55), (cx + r * 0.58, cy),
                          (cx - r * 0.38, cy + r * 0.55)], r * 0.12)
    _finish(ctx)


def next_level(ctx, cx, cy, r):
    for dx in (-0.32, 0.22):
        cv.soft_polygon(ctx, [(cx + r * (dx - 0.25), cy - r * 0.5), (cx + r * (dx + 0.35), cy),
                              (cx + r * (dx - 0.25), cy + r * 0.5)], r * 0.1)
    _finish(ctx)


def arrow(ctx, cx, cy, r, direction=-1):
    d = direction
    pts = [(cx + d * r * 0.6, cy), (cx + d * r * 0.02, cy - r * 0.55),
           (cx + d * r * 0.02, cy - r * 0.22), (cx - d * r * 0.55, cy - r * 0.22),
           (cx - d * r * 0.55, cy + r * 0.22), (cx + d * r * 0.02, cy + r * 0.22),
           (cx + d * r * 0.02, cy + r * 0.55)]
    cv.soft_polygon(ctx, pts, r * 0.08)
    _finish(ctx)


def back(ctx, cx, cy, r):
    arrow(ctx, cx, cy, r, -1)


def forward(ctx, cx, cy, r):
    arrow(ctx, cx, cy, r, 1)


def close(ctx, cx, cy, r):
    ctx.move_to(cx - r * 0.38, cy - r * 0.38)
    ctx.line_to(cx + r * 0.38, cy + r * 0.38)
    ctx.move_to(cx + r * 0.38, cy - r * 0.38)
    ctx.line_to(cx - r * 0.38, cy + r * 0.38)
    _stroke_icon(ctx, r * 0.22)


def plus(ctx, cx, cy, r):
    ctx.move_to(cx - r * 0.45, cy)
    ctx.line_to(cx + r * 0.45, cy)
    ctx.move_to(cx, cy - r * 0.45)
    ctx.line_to(cx, cy + r * 0.45)
    _stroke_icon(ctx, r * 0.24)


def check(ctx, cx, cy, r):
    ctx.move_to(cx - r * 0.5, cy)
    ctx.line_to(cx - r * 0.12, cy + r * 0.4)
    ctx.line_to(cx + r * 0.55, cy - r * 0.42)
    _stroke_icon(ctx, r * 0.24, cv.rgb("#7ee04a"))


def gear(ctx, cx, cy, r):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r * (0.62 if (i // 2) % 2 == 0 else 0.46)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    cv.soft_polygon(ctx, pts, r * 0.04)
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, r * 0.2, 2 * math.pi, 0)
    _finish(ctx)


def gift(ctx, cx, cy, r):
    red = cv.rgb("#ff5a6e")
    cv.rounded_rect(ctx, cx - r * 0.5, cy - r * 0.1, r, r * 0.6, r * 0.08)
    _finish(ctx, red)
    cv.rounded_rect(ctx, cx - r * 0.58, cy - r * 0.32, r * 1.16, r * 0.26, r * 0.08)
    _finish(ctx, lighter(red, 0.2))
    ctx.rectangle(cx - r * 0.1, cy - r * 0.32, r * 0.2, r * 0.82)
    ctx.set_source_rgb(*GOLD)
    ctx.fill()
    for side in (-1, 1):
        ctx.save()
        ctx.translate(cx + side * r * 0.2, cy - r * 0.45)
        ctx.scale(1, 0.6)
        ctx.arc(0, 0, r * 0.2, 0, 2 * math.pi)
        ctx.restore()
        _finish(ctx, GOLD, 4)


def trophy(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.move_to(cx - r * 0.45, cy - r * 0.55)
    ctx.line_to(cx + r * 0.45, cy - r * 0.55)
    ctx.curve_to(cx + r * 0.45, cy + r * 0.05, cx + r * 0.2, cy + r * 0.15, cx + r * 0.1,
                 cy + r * 0.2)
    ctx.line_to(cx + r * 0.1, cy + r * 0.35)
    ctx.line_to(cx + r * 0.32, cy + r * 0.55)
    ctx.line_to(cx - r * 0.32, cy + r * 0.55)
    ctx.line_to(cx - r * 0.1, cy + r * 0.35)
    ctx.line_to(cx - r * 0.1, cy + r * 0.2)
    ctx.curve_to(cx - r * 0.2, cy + r * 0.15, cx - r * 0.45, cy + r * 0.05, cx - r * 0.45,
                 cy - r * 0.55)
    ctx.close_path()
    _finish(ctx, GOLD)
    for side in (-1, 1):
        ctx.arc(cx + side * r * 0.45, cy - r * 0.3, r * 0.17, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(r * 0.12)
        ctx.stroke()


def podium(ctx, cx, cy, r):
    for dx, h, colour in ((-0.4, 0.45, cv.rgb("#c9d3e6")), (0.4, 0.3, cv.rgb("#f0a35a")),
                          (0, 0.7, GOLD)):
        cv.rounded_rect(ctx, cx + r * (dx - 0.2), cy + r * (0.5 - h), r * 0.4, r * h, r * 0.06)
        _finish(ctx, colour, 5)
    shapes.star(ctx, cx, cy - r * 0.42, r * 0.2)
    _finish(ctx, WHITE, 4)


def info(ctx, cx, cy, r):
    cv.rounded_rect(ctx, cx - r * 0.12, cy - r * 0.12, r * 0.24, r * 0.62, r * 0.1)
    ctx.new_sub_path()
    ctx.arc(cx, cy - r * 0.38, r * 0.14, 0, 2 * math.pi)
    _finish(ctx)


def question(ctx, cx, cy, r):
    import text_art
    text_art.centred_text(ctx, "?", cx, cy, r * 1.25, WHITE, outline_width=r * 0.1, gloss=False,
                          shadow=False)


def bulb(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy - r * 0.15, r * 0.42, math.pi * 0.8, math.pi * 2.2)
    ctx.line_to(cx + r * 0.18, cy + r * 0.35)
    ctx.line_to(cx - r * 0.18, cy + r * 0.35)
    ctx.close_path()
    _finish(ctx, cv.rgb("#fff27a"))
    cv.rounded_rect(ctx, cx - r * 0.2, cy + r * 0.36, r * 0.4, r * 0.2, r * 0.06)
    _finish(ctx, cv.rgb("#c9d3e6"), 4)


def orb(ctx, cx, cy, r):
    import pieces
    pieces.draw_orb(ctx, cx, cy, r * 0.62, 0.0)


def music(ctx, cx, cy, r, off=False):
    ctx.new_sub_path()
    ctx.move_to(cx - r * 0.15, cy + r * 0.35)
    ctx.line_to(cx - r * 0.15, cy - r * 0.45)
    ctx.line_to(cx + r * 0.45, cy - r * 0.58)
    ctx.line_to(cx + r * 0.45, cy + r * 0.22)
    _stroke_icon(ctx, r * 0.13)
    for x, y in ((cx - r * 0.3, cy + r * 0.38), (cx + r * 0.3, cy + r * 0.25)):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.25, 1)
        ctx.arc(0, 0, r * 0.16, 0, 2 * math.pi)
        ctx.restore()
        _finish(ctx, WHITE, 5)
    if off:
        _slash(ctx, cx, cy, r)


def sound(ctx, cx, cy, r, off=False):
    cv.polygon(ctx, [(cx - r * 0.55, cy - r * 0.18), (cx - r * 0.3, cy - r * 0.18),
                     (cx + r * 0.05, cy - r * 0.5), (cx + r * 0.05, cy + r * 0.5),
                     (cx - r * 0.3, cy + r * 0.18), (cx - r * 0.55, cy + r * 0.18)])
    _finish(ctx)
    if not off:
        for k in (1, 2):
            ctx.new_sub_path()
            ctx.arc(cx + r * 0.05, cy, r * (0.22 + 0.2 * k), -0.9, 0.9)
            _stroke_icon(ctx, r * 0.09)
    else:
        _slash(ctx, cx, cy, r)


def _slash(ctx, cx, cy, r):
    ctx.move_to(cx - r * 0.55, cy - r * 0.55)
    ctx.line_to(cx + r * 0.55, cy + r * 0.55)
    _stroke_icon(ctx, r * 0.14, cv.rgb("#ff5a5a"))


def music_off(ctx, cx, cy, r):
    music(ctx, cx, cy, r, True)


def sound_off(ctx, cx, cy, r):
    sound(ctx, cx, cy, r, True)


def replay(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r * 0.42, math.pi * 0.15, math.pi * 1.75)
    _stroke_icon(ctx, r * 0.17)
    a = math.pi * 1.75
    tip = (cx + r * 0.42 * math.cos(a), cy + r * 0.42 * math.sin(a))
    cv.polygon(ctx, [(tip[0] + r * 0.28, tip[1] - r * 0.04), (tip[0] - r * 0.06, tip[1] - r * 0.3),
                     (tip[0] - r * 0.02, tip[1] + r * 0.22)])
    _finish(ctx, WHITE, 5)


def menu(ctx, cx, cy, r):
    for dy in (-0.32, 0, 0.32):
        cv.rounded_rect(ctx, cx - r * 0.45, cy + r * dy - r * 0.09, r * 0.9, r * 0.18, r * 0.09)
    _finish(ctx)


def star(ctx, cx, cy, r):
    shapes.star(ctx, cx, cy, r * 0.6)
    _finish(ctx, GOLD)


def fire(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r * 0.62)
    ctx.curve_to(cx + r * 0.2, cy - r * 0.3, cx + r * 0.55, cy - r * 0.1, cx + r * 0.45,
                 cy + r * 0.25)
    ctx.curve_to(cx + r * 0.38, cy + r * 0.55, cx - r * 0.38, cy + r * 0.55, cx - r * 0.45,
                 cy + r * 0.25)
    ctx.curve_to(cx - r * 0.5, cy, cx - r * 0.2, cy - r * 0.2, cx, cy - r * 0.62)
    ctx.close_path()
    _finish(ctx, cv.rgb("#ff8a2a"))
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r * 0.1)
    ctx.curve_to(cx + r * 0.25, cy + r * 0.1, cx + r * 0.2, cy + r * 0.4, cx, cy + r * 0.42)
    ctx.curve_to(cx - r * 0.2, cy + r * 0.4, cx - r * 0.25, cy + r * 0.1, cx, cy - r * 0.1)
    ctx.set_source_rgb(1, 0.9, 0.4)
    ctx.fill()


def scroll(ctx, cx, cy, r):
    paper = cv.rgb("#fff1c9")
    cv.rounded_rect(ctx, cx - r * 0.42, cy - r * 0.5, r * 0.84, r, r * 0.12)
    _finish(ctx, paper)
    ctx.set_source_rgb(*darker(paper, 0.45))
    ctx.set_line_width(r * 0.07)
    for k in range(3):
        y = cy - r * 0.22 + k * r * 0.22
        ctx.move_to(cx - r * 0.25, y)
        ctx.line_to(cx + r * 0.25, y)
    ctx.stroke()
    check(ctx, cx + r * 0.3, cy + r * 0.35, r * 0.45)


def score(ctx, cx, cy, r):
    star(ctx, cx, cy, r)


def net(ctx, cx, cy, r):
    wood = cv.rgb("#c98a4a")
    ctx.move_to(cx + r * 0.1, cy + r * 0.1)
    ctx.line_to(cx + r * 0.6, cy + r * 0.6)
    _stroke_icon(ctx, r * 0.14, wood)
    ctx.new_sub_path()
    ctx.arc(cx - r * 0.15, cy - r * 0.15, r * 0.42, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill_preserve()
    _stroke_icon(ctx, r * 0.1)
    ctx.save()
    ctx.arc(cx - r * 0.15, cy - r * 0.15, r * 0.4, 0, 2 * math.pi)
    ctx.clip()
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(1.5)
    for k in range(-4, 5):
        ctx.move_to(cx + k * r * 0.14 - r, cy - r)
        ctx.line_to(cx + k * r * 0.14 + r, cy + r)
        ctx.move_to(cx + k * r * 0.14 + r, cy - r)
        ctx.line_to(cx + k * r * 0.14 - r, cy + r)
    ctx.stroke()
    ctx.restore()


def lock(ctx, cx, cy, r):
    import board
    board._padlock(ctx, cx, cy - r * 0.05, r / 26)


def controller(ctx, cx, cy, r):
    cv.rounded_rect(ctx, cx - r * 0.6, cy - r * 0.3, r * 1.2, r * 0.62, r * 0.3)
    _finish(ctx)
    ctx.set_source_rgb(*OUTLINE)
    ctx.rectangle(cx - r * 0.4, cy - r * 0.04, r * 0.26, r * 0.08)
    ctx.rectangle(cx - r * 0.31, cy - r * 0.13, r * 0.08, r * 0.26)
    ctx.fill()
    for dx, dy, c in ((0.3, -0.08, "#ff5a6e"), (0.42, 0.06, "#22b3f3")):
        ctx.arc(cx + r * dx, cy + r * dy, r * 0.07, 0, 2 * math.pi)
        ctx.set_source_rgb(*cv.rgb(c))
        ctx.fill()


def stopwatch(ctx, cx, cy, r):
    """The time mode: a stopwatch with its crown and one hand."""
    cv.rounded_rect(ctx, cx - r * 0.12, cy - r * 0.72, r * 0.24, r * 0.2, r * 0.05)
    _finish(ctx, cv.rgb("#c9d3e6"), 4)
    ctx.new_sub_path()
    ctx.arc(cx, cy + r * 0.06, r * 0.55, 0, 2 * math.pi)
    _finish(ctx, WHITE)
    ctx.move_to(cx, cy + r * 0.06)
    ctx.line_to(cx + r * 0.26, cy - r * 0.22)
    _stroke_icon(ctx, 4, cv.rgb("#e7473d"))


def board(ctx, cx, cy, r):
    """The classic mode: a little board of four pots' colours."""
    colours = ("#2f8cff", "#ff4655", "#58d23c", "#ffc83a")
    side = r * 0.5
    for i, colour in enumerate(colours):
        x = cx - side + (i % 2) * side * 1.04
        y = cy - side + (i // 2) * side * 1.04
        cv.rounded_rect(ctx, x, y, side * 0.96, side * 0.96, side * 0.2)
        _finish(ctx, cv.rgb(colour), 4)


def butterfly(ctx, cx, cy, r):
    """The butterfly hunt: two pairs of wings and a body."""
    for side in (-1, 1):
        ctx.new_sub_path()
        ctx.save()
        ctx.translate(cx + side * r * 0.3, cy - r * 0.18)
        ctx.scale(r * 0.32, r * 0.26)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        _finish(ctx, cv.rgb("#c77dff"))
        ctx.new_sub_path()
        ctx.save()
        ctx.translate(cx + side * r * 0.24, cy + r * 0.26)
        ctx.scale(r * 0.22, r * 0.2)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        _finish(ctx, cv.rgb("#ff7ad9"))
    cv.rounded_rect(ctx, cx - r * 0.07, cy - r * 0.45, r * 0.14, r * 0.9, r * 0.07)
    _finish(ctx, cv.rgb("#3a2a5a"), 3)


def hand(ctx, cx, cy, r):
    """A pointing hand, as a cursor is drawn: the index finger up on the thumb's side, the other
    three folded, their knuckles stepping down. The fingertip is at (cx - 0.15 r, cy - 0.92 r),
    where the game puts the cell it points at."""
    cv.rounded_rect(ctx, cx - r * 0.3, cy - r * 0.92, r * 0.3, r * 1.05, r * 0.15)
    cv.rounded_rect(ctx, cx - r * 0.34, cy - r * 0.1, r * 0.9, r * 0.95, r * 0.28)
    ctx.save()
    ctx.translate(cx - r * 0.42, cy + r * 0.25)
    ctx.rotate(-0.6)
    cv.rounded_rect(ctx, -r * 0.2, -r * 0.32, r * 0.34, r * 0.6, r * 0.17)
    ctx.restore()
    for dx, dy in ((0.12, -0.14), (0.28, -0.08), (0.43, 0.0)):
        cv.rounded_rect(ctx, cx + r * (dx - 0.08), cy + r * (dy - 0.08), r * 0.17, r * 0.4,
                        r * 0.085)
    _finish(ctx, line=r * 0.09)


def none(ctx, cx, cy, r):
    """A bare button: the game lays its own icon on it."""


ICONS = {
    "none": none,
    "pause": pause, "play": play, "next_level": next_level, "back": back, "forward": forward,
    "close": close, "plus": plus, "check": check, "gear": gear, "gift": gift, "trophy": trophy,
    "podium": podium, "info": info, "question": question, "bulb": bulb, "orb": orb,
    "music": music, "music_off": music_off, "sound": sound, "sound_off": sound_off,
    "replay": replay, "menu": menu, "star": star, "fire": fire, "scroll": scroll,
    "score": score, "net": net, "lock": lock, "controller": controller,
    "stopwatch": stopwatch, "board": board, "butterfly": butterfly, "hand": hand,
}


def draw(ctx, name, cx, cy, r):
    ICONS[name](ctx, cx, cy, r)
