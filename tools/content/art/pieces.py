"""Pieces and everything that stands in a piece's place: the seven pots and their idle frames,
the colourless special, the question pot of quest icons, bombs, butterflies, flame sparks, the
clock and the scient."""

import math

import canvas as cv
from canvas import OUTLINE, darker, lighter
import shapes
from shapes import COLOURS, SHAPE_OF

PIECE = 88  # a piece picture leaves 2 units of floor on each side of its 92-unit cell
RAINBOW = [COLOURS[c] for c in ("red", "orange", "yellow", "green", "blue", "purple")]


def _pot_geometry(shape):
    r = 29.0 if shape not in ("tube",) else 31.0
    cx = PIECE / 2
    _, bottom = shapes.body_box(shape, cx, 0, r)
    cy = PIECE - 3 - bottom  # the body stands on the picture's bottom edge
    return cx, cy, r


def _neck(ctx, shape, cx, cy, r, colour):
    nx, ny = shapes.neck_top(shape, cx, cy, r)
    w = 16 if shape != "tube" else 18
    top = 8.0
    glass = lighter(colour, 0.55)

    def neck(c):
        cv.rounded_rect(c, nx - w / 2, top + 5, w, ny - top - 2, 3)

    cv.glossy_fill(ctx, neck, glass, lighter(colour, 0.2), top, ny, line=3.5, gloss=0.4,
                   shadow=False)
    cork = (0.78, 0.52, 0.30)

    def lid(c):
        cv.rounded_rect(c, nx - w / 2 - 3, top - 1, w + 6, 10, 4)

    cv.glossy_fill(ctx, lid, lighter(cork, 0.2), darker(cork, 0.2), top - 1, top + 9, line=3,
                   gloss=0.5, shadow=False)


def _face(ctx, cx, cy, r, blink=0.0, colour=(0, 0, 0)):
    """Two friendly eyes; blink 1 closes them."""
    eye_y = cy + r * 0.05
    for side in (-1, 1):
        ex = cx + side * r * 0.32
        h = max(0.12, 1.0 - blink)
        ctx.save()
        ctx.translate(ex, eye_y)
        ctx.scale(1.0, h)
        ctx.arc(0, 0, r * 0.15, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(2)
        ctx.stroke()
        if h > 0.5:
            ctx.arc(ex + r * 0.03, eye_y + r * 0.02, r * 0.08, 0, 2 * math.pi)
            ctx.set_source_rgb(*OUTLINE)
            ctx.fill()
            ctx.arc(ex + r * 0.06, eye_y - r * 0.03, r * 0.03, 0, 2 * math.pi)
            ctx.set_source_rgb(1, 1, 1)
            ctx.fill()
    cv.smile(ctx, cx, cy + r * 0.3, r * 0.14, 2.2, r * 0.58, r * 0.1, 0.45)


def _body(ctx, shape, cx, cy, r, colour, shade, gloss=0.6):
    top, bottom = shapes.body_box(shape, cx, cy, r)
    cv.glossy_fill(ctx, lambda c: shapes.outline(c, shape, cx, cy, r), lighter(colour, 0.35),
                   shade, top, bottom, line=4, gloss=gloss)
    # a bright rim light on the lower right sells the glass
    ctx.save()
    shapes.outline(ctx, shape, cx, cy, r)
    ctx.clip()
    ctx.set_source(cv.radial(cx + r * 0.55, bottom, r * 0.9,
                             [(0, (*lighter(colour, 0.6), 0.55)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.restore()
    return top, bottom


def draw_pot(ctx, colour_name, glint=None, blink=0.0, squash=0.0, grey=False):
    shape = SHAPE_OF[colour_name]
    colour = COLOURS[colour_name] if not grey else (0.62, 0.64, 0.70)
    shade = shapes.SHADE[colour_name] if not grey else darker(colour, 0.3)
    cx, cy, r = _pot_geometry(shape)
    ctx.save()
    # squash about the floor so the pot breathes from where it stands
    ctx.translate(cx, PIECE - 3)
    ctx.scale(1 + squash * 0.5, 1 - squash)
    ctx.translate(-cx, -(PIECE - 3))
    _neck(ctx, shape, cx, cy, r, colour)
    _body(ctx, shape, cx, cy, r, colour, shade)
    if glint is not None:
        ctx.save()
        shapes.outline(ctx, shape, cx, cy, r)
        ctx.clip()
        x = -r + glint * (PIECE + 2 * r)
        g = cv.cairo.LinearGradient(x - 14, 0, x + 14, 0)
        g.add_color_stop_rgba(0, 1, 1, 1, 0)
        g.add_color_stop_rgba(0.5, 1, 1, 1, 0.75)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.translate(x, cy)
        ctx.rotate(0.45)
        ctx.translate(-x, -cy)
        ctx.set_source(g)
        ctx.rectangle(x - 14, cy - 2 * r, 28, 4 * r)
        ctx.fill()
        ctx.restore()
    if not grey:
        _face(ctx, cx, cy + r * 0.08, r, blink)
    ctx.restore()
    return cx, cy, r


def pot(spec, frame):
    s, ctx = cv.surface(PIECE, PIECE)
    draw_pot(ctx, spec["colour"])
    return s


def pot_idle(spec, frame):
    """A glint sweeps across the glass while the pot blinks and breathes once."""
    s, ctx = cv.surface(PIECE, PIECE)
    t = frame.t
    blink = max(0.0, 1 - abs(t - 0.55) / 0.12) if 0.4 < t < 0.7 else 0.0
    squash = 0.06 * math.sin(math.pi * t)
    draw_pot(ctx, spec["colour"], glint=t, blink=blink, squash=squash)
    if t > 0.3:
        a = max(0.0, 1 - abs(t - 0.7) / 0.3)
        cv.sparkle(ctx, PIECE * 0.72, PIECE * 0.35, 9 * a + 1, a)
    return s


def pot_ask(spec, frame):
    s, ctx = cv.surface(PIECE, PIECE)
    cx, cy, r = draw_pot(ctx, "blue", grey=True)
    import text_art
    text_art.centred_text(ctx, "?", cx, cy + 4, 44, (1, 1, 1), outline_width=5)
    return s


def draw_orb(ctx, cx, cy, r, turn):
    """The colourless special: a glass orb holding a turning rainbow swirl."""
    ctx.arc(cx, cy + 3, r, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(cv.radial(cx, cy, r, [(0, (0.30, 0.22, 0.45)), (1, (0.12, 0.08, 0.22))]))
    ctx.fill()
    ctx.save()
    ctx.arc(cx, cy, r - 2, 0, 2 * math.pi)
    ctx.clip()
    n = len(RAINBOW)
    for i, c in enumerate(RAINBOW):
        a0 = turn * 2 * math.pi + i * 2 * math.pi / n
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a0)
        ctx.move_to(0, 0)
        ctx.curve_to(r * 0.5, -r * 0.2, r * 0.8, r * 0.25, r * 1.1, r * 0.05)
        ctx.line_to(r * 1.1, r * 0.75)
        ctx.curve_to(r * 0.7, r * 0.7, r * 0.3, r * 0.4, 0, 0)
        ctx.close_path()
        ctx.set_source_rgba(*c, 0.95)
        ctx.fill()
        ctx.restore()
    cv.glow(ctx, cx, cy, r * 0.55, (1, 1, 1), 0.95)
    ctx.restore()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.save()
    ctx.arc(cx, cy, r - 3, 0, 2 * math.pi)
    ctx.clip()
    ctx.set_source(cv.vertical_gradient(cy - r, cy, [(0, (1, 1, 1, 0.7)), (1, (1, 1, 1, 0))]))
    ctx.arc(cx - r * 0.1, cy - r * 0.45, r * 0.75, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def special(spec, frame):
    s, ctx = cv.surface(PIECE, PIECE)
    draw_orb(ctx, PIECE / 2, PIECE / 2 + 4, 38, 0.0)
    return s


def special_spin(spec, frame):
    """The special's idle loop: the swirl turns a sixth (one colour) over the loop, so the last
    frame meets the first, and sparks circle the orb."""
    s, ctx = cv.surface(PIECE, PIECE)
    t = frame.t
    cx, cy = PIECE / 2, PIECE / 2 + 4
    draw_orb(ctx, cx, cy, 38, t / len(RAINBOW))
    for k in range(3):
        a = 2 * math.pi * (t + k / 3)
        cv.sparkle(ctx, cx + 30 * math.cos(a), cy + 30 * math.sin(a), 7, 0.9)
    return s


def special_fire(spec, frame):
    """The colour special about to fire: the orb pulses and throws out rays. Same size and
    place as the still orb, so the piece does not move when the loop starts."""
    s, ctx = cv.surface(PIECE, PIECE)
    t = frame.t
    cx, cy = PIECE / 2, PIECE / 2 + 4
    pulse = 0.5 + 0.5 * math.sin(2 * math.pi * t)
    for i in range(12):
        a = 2 * math.pi * (i / 12 + t / 12)
        c = RAINBOW[i % len(RAINBOW)]
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        ctx.move_to(0, -4)
        ctx.line_to(40 + 4 * pulse, 0)
        ctx.line_to(0, 4)
        ctx.close_path()
        ctx.set_source_rgba(*lighter(c, 0.3), 0.85)
        ctx.fill()
        ctx.restore()
    cv.glow(ctx, cx, cy, 44, (1, 1, 0.9), 0.4 + 0.3 * pulse)
    draw_orb(ctx, cx, cy, 33 + 3 * pulse, t)
    return s


def _bomb(ctx, colour_name, spark_phase=0.0):
    colour = COLOURS[colour_name]
    cx, cy, r = PIECE / 2, PIECE - 3 - 33, 33
    # fuse
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(7)
    ctx.move_to(cx + 12, cy - r + 4)
    ctx.curve_to(cx + 18, cy - r - 10, cx + 30, cy - r - 8, cx + 32, cy - r - 16)
    ctx.stroke()
    ctx.set_source_rgb(0.85, 0.72, 0.5)
    ctx.set_line_width(3.5)
    ctx.move_to(cx + 12, cy - r + 4)
    ctx.curve_to(cx + 18, cy - r - 10, cx + 30, cy - r - 8, cx + 32, cy - r - 16)
    ctx.stroke()
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.arc(cx, cy, r, 0, 2 * math.pi)),
                   lighter(colour, 0.3), shapes.SHADE[colour_name], cy - r, cy + r, line=4,
                   gloss=0.55)
    # a metal cap and the kind's emblem keep bombs readable without colour
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, cx + 2, cy - r - 3, 18, 12, 3),
                   (0.85, 0.86, 0.9), (0.45, 0.46, 0.52), cy - r - 3, cy - r + 9, line=3,
                   gloss=0.5, shadow=False)
    shapes.emblem(ctx, colour_name, cx - 2, cy + 4, 12)
    ctx.set_source_rgba(1, 1, 1, 0.92)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    cv.glow(ctx, cx + 32, cy - r - 16, 12, (1, 0.8, 0.3), 1.0)
    cv.sparkle(ctx, cx + 32, cy - r - 16, 9 + 2 * math.sin(spark_phase), 1.0, (1, 1, 0.8))


def bomb(spec, frame):
    s, ctx = cv.surface(PIECE, PIECE)
    _bomb(ctx, spec["colour"])
    return s


def monster(spec, frame):
    """A butterfly in the kind's colour with the kind's emblem on each upper wing."""
    s, ctx = cv.surface(PIECE, PIECE)
    colour_name = spec["colour"]
    colour = COLOURS[colour_name]
    cx, cy = PIECE / 2, PIECE / 2 + 6
    for side in (-1, 1):
        def upper(c, side=side):
            c.new_sub_path()
            c.move_to(cx, cy - 4)
            c.curve_to(cx + side * 10, cy - 42, cx + side * 46, cy - 40, cx + side * 40, cy - 10)
            c.curve_to(cx + side * 36, cy + 2, cx + side * 16, cy + 2, cx, cy)
            c.close_path()

        def lower(c, side=side):
            c.new_sub_path()
            c.move_to(cx, cy)
            c.curve_to(cx + side * 34, cy + 2, cx + side * 38, cy + 30, cx + side * 20, cy + 34)
            c.curve_to(cx + side * 8, cy + 36, cx + side * 2, cy + 20, cx, cy + 4)
            c.close_path()

        cv.glossy_fill(ctx, lower, lighter(colour, 0.2), shapes.SHADE[colour_name], cy, cy + 36,
                       line=3.5, gloss=0.3)
        cv.glossy_fill(ctx, upper, lighter(colour, 0.45), cv.mix(colour, shapes.SHADE[colour_name], 0.5),
                       cy - 42, cy + 2,
                       line=3.5, gloss=0.5)
        shapes.emblem(ctx, colour_name, cx + side * 24, cy - 18, 7.5)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(2)
        ctx.stroke()
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, cx - 6, cy - 22, 12, 52, 6),
                   (0.45, 0.32, 0.55), (0.2, 0.12, 0.28), cy - 22, cy + 30, line=3, gloss=0.4,
                   shadow=False)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    for side in (-1, 1):
        ctx.move_to(cx + side * 2, cy - 20)
        ctx.curve_to(cx + side * 6, cy - 32, cx + side * 12, cy - 36, cx + side * 14, cy - 38)
        ctx.stroke()
        ctx.arc(cx + side * 14, cy - 38, 3, 0, 2 * math.pi)
        ctx.fill()
    return s


def fire(spec, frame):
    """A soft spark in the kind's colour with a white core: the butterfly's particle."""
    size = 32
    s, ctx = cv.surface(size, size)
    colour = COLOURS[spec["colour"]]
    ctx.set_source(cv.radial(size / 2, size / 2, size / 2, [
        (0, (1, 1, 1, 1)), (0.25, (*lighter(colour, 0.4), 0.95)), (0.6, (*colour, 0.45)),
        (1, (*colour, 0))]))
    ctx.paint()
    return s


def clock_round(spec, frame):
    """A small gold clock badge worn in the piece's corner: the piece keeps its colour."""
    size = 40
    s, ctx = cv.surface(size, size)
    cx = cy = size / 2
    r = 17
    gold = cv.rgb("#ffc83a")
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.arc(cx, cy, r, 0, 2 * math.pi)),
                   lighter(gold, 0.3), darker(gold, 0.3), cy - r, cy + r, line=3, gloss=0.5)
    ctx.arc(cx, cy, r - 4, 0, 2 * math.pi)
    ctx.set_source(cv.radial(cx, cy - 3, r, [(0, (1, 1, 1)), (1, (0.86, 0.9, 0.97))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    for i in range(4):
        a = i * math.pi / 2
        ctx.move_to(cx + (r - 8) * math.cos(a), cy + (r - 8) * math.sin(a))
        ctx.line_to(cx + (r - 5) * math.cos(a), cy + (r - 5) * math.sin(a))
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.arc(cx, cy, 2, 0, 2 * math.pi)
    ctx.fill()
    return s


def clock_hand(spec, frame):
    """A hand drawn from the picture's centre upward: hands turn about their centre."""
    length = spec["length"]
    width = spec["width"]
    h = 2 * length + 4
    s, ctx = cv.surface(width + 4, h)
    cx, cy = (width + 4) / 2, h / 2
    colour = cv.rgb(spec.get("fill", "#3a2a5a"))
    cv.soft_polygon(ctx, [(cx - width / 2, cy + 4), (cx, cy - length), (cx + width / 2, cy + 4)],
                    width * 0.3)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    return s


def draw_scient(ctx, cx, cy, t=0.0):
    """A little lab creature in a bubble helmet, the piece that must reach the exit."""
    bob = 2.5 * math.sin(2 * math.pi * t)
    cy = cy + bob
    teal = cv.rgb("#39d0b8")
    # feet
    for side in (-1, 1):
        step = 2 * math.sin(2 * math.pi * t + (0 if side < 0 else math.pi))
        cv.glossy_fill(ctx, lambda c, side=side, step=step: cv.rounded_rect(
            c, cx + side * 13 - 8, cy + 22 - bob + step * 0.5, 16, 10, 5),
            (0.45, 0.32, 0.55), (0.22, 0.14, 0.3), cy + 20, cy + 32, line=3, gloss=0.3,
            shadow=False)
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.arc(cx, cy, 27, 0, 2 * math.pi)),
                   lighter(teal, 0.35), darker(teal, 0.3), cy - 27, cy + 27, line=4, gloss=0.5)
    # one big eye that looks around
    look = 4 * math.sin(2 * math.pi * t * 2)
    blink = 1.0 - max(0.0, 1 - abs(t - 0.8) / 0.06)
    ctx.save()
    ctx.translate(cx, cy - 4)
    ctx.scale(1, max(0.12, blink))
    ctx.arc(0, 0, 12, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    if blink > 0.5:
        ctx.arc(cx + look, cy - 3, 6, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
        ctx.arc(cx + look + 2, cy - 6, 2, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    ctx.set_source_rgb(*OUTLINE)
    ctx.arc(cx, cy + 12, 5, 0.1 * math.pi, 0.9 * math.pi)
    ctx.stroke()
    # antenna with a light that blinks
    ctx.move_to(cx, cy - 27)
    ctx.line_to(cx, cy - 36)
    ctx.stroke()
    lamp = 0.5 + 0.5 * math.sin(2 * math.pi * t * 3)
    cv.glow(ctx, cx, cy - 38, 9, (1, 0.9, 0.3), 0.4 + 0.6 * lamp)
    ctx.arc(cx, cy - 38, 4, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0.85, 0.25)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    # the bubble helmet
    ctx.arc(cx, cy - 2, 36, 0, 2 * math.pi)
    ctx.set_source_rgba(0.75, 0.92, 1.0, 0.22)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.arc(cx - 10, cy - 16, 16, 1.05 * math.pi, 1.45 * math.pi)
    ctx.set_line_width(4)
    ctx.stroke()


def scient(spec, frame):
    s, ctx = cv.surface(PIECE, PIECE)
    draw_scient(ctx, PIECE / 2, PIECE / 2 + 4, 0.0)
    return s


def scient_walk(spec, frame):
    s, ctx = cv.surface(PIECE, PIECE)
    draw_scient(ctx, PIECE / 2, PIECE / 2 + 4, frame.t)
    return s


PAINTERS = {
    "pot": pot,
    "pot_idle": pot_idle,
    "pot_ask": pot_ask,
    "special": special,
    "special_spin": special_spin,
    "special_fire": special_fire,
    "bomb": bomb,
    "monster": monster,
    "fire": fire,
    "clock_round": clock_round,
    "clock_hand": clock_hand,
    "scient": scient,
    "scient_walk": scient_walk,
}

