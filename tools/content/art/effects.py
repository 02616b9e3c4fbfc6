"""Board effects: break bursts, row and column flames, colour beams, the shock wave and the
particle spark. Frames take the progress of their animation (frame.p, 0 to 1) or, for loops,
its phase (frame.t, 0 up to 1)."""

import math
import random

import canvas as cv
from canvas import OUTLINE, lighter
import shapes
from shapes import COLOURS

RAINBOW = [COLOURS[c] for c in ("red", "orange", "yellow", "green", "blue", "purple")]


def _ease_out(p):
    return 1 - (1 - p) ** 3


def burst(spec, frame):
    """A piece breaking: a flash, a ring and chips of the piece's own shape flying out."""
    size = 150
    s, ctx = cv.surface(size, size)
    c = size / 2
    colour_name = spec["colour"]
    colour = COLOURS[colour_name]
    p = frame.p * 0.85  # the last frame still shows the chips fading
    fade = 1 - p
    if p < 0.5:
        cv.glow(ctx, c, c, 30 + 50 * p, lighter(colour, 0.6), 1 - 2 * p)
    ring = 18 + 52 * _ease_out(p)
    ctx.arc(c, c, ring, 0, 2 * math.pi)
    ctx.set_source_rgba(*lighter(colour, 0.5), 0.9 * fade)
    ctx.set_line_width(10 * fade + 1)
    ctx.stroke()
    rng = random.Random(sum(map(ord, colour_name)))
    for i in range(8):
        a = 2 * math.pi * i / 8 + rng.uniform(-0.2, 0.2)
        d = 10 + 56 * _ease_out(p) * rng.uniform(0.8, 1.0)
        r = 9 * (1 - 0.6 * p)
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a + p * 3)
        ctx.translate(-x, -y)
        shapes.emblem(ctx, colour_name, x, y, r)
        ctx.set_source_rgba(*lighter(colour, 0.2), fade)
        ctx.fill_preserve()
        ctx.set_source_rgba(*OUTLINE, fade)
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.restore()
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        cv.sparkle(ctx, c + 40 * p * math.cos(a), c + 40 * p * math.sin(a), 10 * fade + 1,
                   fade)
    return s


def boom(spec, frame):
    """The colourless special going off: a rainbow blast."""
    size = 220
    s, ctx = cv.surface(size, size)
    c = size / 2
    p = frame.p * 0.88
    fade = 1 - p
    cv.glow(ctx, c, c, 40 + 70 * _ease_out(p), (1, 1, 0.9), min(1.0, 1.6 * fade))
    for k, colour in enumerate(RAINBOW):
        r = 20 + 85 * _ease_out(max(0.0, p - k * 0.03))
        ctx.arc(c, c, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*colour, 0.85 * fade)
        ctx.set_line_width(7 * fade + 1)
        ctx.stroke()
    rng = random.Random(5)
    for i in range(14):
        a = 2 * math.pi * i / 14
        d = 20 + 90 * _ease_out(p) * rng.uniform(0.7, 1.0)
        cv.sparkle(ctx, c + d * math.cos(a), c + d * math.sin(a), 12 * fade + 2, fade,
                   lighter(RAINBOW[i % 6], 0.5))
    return s


def _flame_shape(ctx, cx, head_y, length, width, wobble):
    ctx.new_sub_path()
    ctx.move_to(cx, head_y - width * 0.9)
    ctx.curve_to(cx + width, head_y - width * 0.6, cx + width * 0.9, head_y + width * 0.5,
                 cx + width * 0.35 + wobble, head_y + length * 0.6)
    ctx.curve_to(cx + width * 0.1 + wobble, head_y + length * 0.85, cx + wobble * 1.5,
                 head_y + length, cx + wobble * 1.5, head_y + length)
    ctx.curve_to(cx - width * 0.1 + wobble, head_y + length * 0.85,
                 cx - width * 0.35 + wobble, head_y + length * 0.6, cx - width * 0.9,
                 head_y + width * 0.5)
    ctx.curve_to(cx - width, head_y - width * 0.6, cx - width * 0.2, head_y - width * 0.95, cx,
                 head_y - width * 0.9)
    ctx.close_path()


def flame(spec, frame):
    """A comet of fire heading up (the game turns it for other directions); its head sits at a
    quarter of the height from the top, where the flame's anchor is."""
    w, h = 64, 128
    s, ctx = cv.surface(w, h)
    colour = COLOURS[spec["colour"]] if spec.get("colour") else cv.rgb("#ffd23a")
    t = frame.t
    head = h * 0.25
    wobble = 4 * math.sin(2 * math.pi * t)
    cv.glow(ctx, w / 2, head, 30, lighter(colour, 0.3), 0.7)
    _flame_shape(ctx, w / 2, head, h * 0.72, 22, wobble)
    ctx.set_source(cv.vertical_gradient(head - 20, h, [(0, (*lighter(colour, 0.2), 1)),
                                                       (1, (*colour, 0.0))]))
    ctx.fill()
    _flame_shape(ctx, w / 2, head, h * 0.45, 13, wobble * 0.6)
    ctx.set_source(cv.vertical_gradient(head - 12, head + h * 0.45, [
        (0, (1, 1, 1, 1)), (1, (*lighter(colour, 0.7), 0.0))]))
    ctx.fill()
    if spec.get("rainbow"):
        for k, c in enumerate(RAINBOW):
            a = 2 * math.pi * (t + k / 6)
            cv.sparkle(ctx, w / 2 + 16 * math.cos(a), head + 10 * math.sin(a), 5, 0.9,
                       lighter(c, 0.3))
    else:
        cv.sparkle(ctx, w / 2 + 10 * math.cos(2 * math.pi * t), head - 4, 7, 0.9)
    return s


def beam(spec, frame):
    """The colour special's bolt: a jagged rainbow lightning standing on its bottom centre."""
    w, h = 72, 230
    s, ctx = cv.surface(w, h)
    rng = random.Random(frame.number * 17 + 3)
    pts = [(w / 2, h - 6)]
    steps = 9
    for i in range(1, steps + 1):
        y = h - 6 - (h - 16) * i / steps
        pts.append((w / 2 + rng.uniform(-14, 14) * (1 if i < steps else 0), y))
    colour = RAINBOW[frame.index % len(RAINBOW)]
    cv.glow(ctx, w / 2, h - 20, 30, lighter(colour, 0.4), 0.8)
    for width, rgba in ((22, (*colour, 0.35)), (11, (*lighter(colour, 0.4), 0.9)),
                        (4, (1, 1, 1, 1))):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.set_source_rgba(*rgba)
        ctx.set_line_width(width)
        ctx.stroke()
    cv.sparkle(ctx, *pts[-1], 12, 1.0)
    cv.sparkle(ctx, *pts[0], 16, 1.0)
    return s


def shock_wave(spec, frame):
    size = 256
    s, ctx = cv.surface(size, size)
    c = size / 2
    ring = cv.cairo.RadialGradient(c, c, c * 0.55, c, c, c)
    ring.add_color_stop_rgba(0, 1, 1, 1, 0)
    ring.add_color_stop_rgba(0.6, 0.8, 0.95, 1, 0.5)
    ring.add_color_stop_rgba(0.85, 1, 1, 1, 0.95)
    ring.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(ring)
    ctx.arc(c, c, c, 0, 2 * math.pi)
    ctx.fill()
    for k, colour in enumerate(RAINBOW):
        a0 = k * math.pi / 3
        ctx.arc(c, c, c * 0.86, a0, a0 + math.pi / 3)
        ctx.set_source_rgba(*colour, 0.55)
        ctx.set_line_width(6)
        ctx.stroke()
    return s


def spark(spec, frame):
    """The particle texture: white so that the emitter's colours tint it."""
    size = 32
    s, ctx = cv.surface(size, size)
    ctx.set_source(cv.radial(size / 2, size / 2, size / 2, [
        (0, (1, 1, 1, 1)), (0.35, (1, 1, 1, 0.8)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    return s


PAINTERS = {
    "burst": burst,
    "boom": boom,
    "flame": flame,
    "beam": beam,
    "shock_wave": shock_wave,
    "spark": spark,
}
