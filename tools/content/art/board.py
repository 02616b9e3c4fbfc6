"""The board's own pictures: floor tiles, overlays (cover, stone, ice, lock), their shards, the
selection and hint markers, special arrows, the exit marker and the claw robot that carries
caught butterflies away."""

import math
import random

import canvas as cv
from canvas import OUTLINE, darker, lighter

CELL = 92
TILE_1 = cv.rgb("#4a4f9c")
TILE_2 = cv.rgb("#3c4088")
ICE = cv.rgb("#9fe6ff")
GOLD = cv.rgb("#ffc83a")
STEEL = cv.rgb("#a9b3c9")


def tile(spec, frame):
    """Floor: a soft inset square so that neighbouring tiles read as a grid without lines."""
    s, ctx = cv.surface(CELL, CELL)
    base = TILE_1 if spec["shade"] == 1 else TILE_2
    ctx.rectangle(0, 0, CELL, CELL)
    ctx.set_source_rgb(*base)
    ctx.fill()
    cv.rounded_rect(ctx, 4, 4, CELL - 8, CELL - 8, 12)
    ctx.set_source(cv.vertical_gradient(4, CELL - 4, [(0, lighter(base, 0.12)),
                                                      (1, darker(base, 0.06))]))
    ctx.fill()
    cv.rounded_rect(ctx, 5, 5, CELL - 10, CELL - 10, 11)
    ctx.set_source_rgba(1, 1, 1, 0.07)
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def cover(spec, frame):
    """A light rope net over the piece: three thin cords each way and a knot in each corner, so
    the piece under it, which decides its matches, reads at a glance."""
    s, ctx = cv.surface(CELL, CELL)
    rope = cv.rgb("#e0a050")
    ctx.save()
    cv.rounded_rect(ctx, 6, 6, CELL - 12, CELL - 12, 10)
    ctx.clip()
    for width, colour in ((3.5, OUTLINE), (2, rope)):
        ctx.set_line_width(width)
        ctx.set_source_rgb(*colour)
        for k in (-1, 0, 1):
            ctx.move_to(k * 46 - 10, -10)
            ctx.line_to(k * 46 + CELL + 10, CELL + 10)
            ctx.move_to(k * 46 + CELL + 10, -10)
            ctx.line_to(k * 46 - 10, CELL + 10)
        ctx.stroke()
    ctx.restore()
    for x, y in ((9, 9), (CELL - 9, 9), (9, CELL - 9), (CELL - 9, CELL - 9)):
        ctx.arc(x, y, 5, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
        ctx.arc(x, y, 3.2, 0, 2 * math.pi)
        ctx.set_source_rgb(*GOLD)
        ctx.fill()
    return s


def stone(spec, frame):
    s, ctx = cv.surface(CELL, CELL)
    rock = cv.rgb("#8d8aa0")
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 3, 3, CELL - 6, CELL - 8, 14),
                   lighter(rock, 0.25), darker(rock, 0.3), 3, CELL - 5, line=4, gloss=0.25)
    ctx.set_source_rgba(*darker(rock, 0.45), 0.8)
    ctx.set_line_width(2.5)
    for pts in (((20, 30), (36, 38), (34, 54)), ((58, 20), (64, 36), (78, 42)),
                ((50, 62), (60, 72), (56, 84))):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.stroke()
    rng = random.Random(7)
    for _ in range(9):
        x, y, r = rng.uniform(14, 78), rng.uniform(14, 78), rng.uniform(2, 4)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*darker(rock, 0.2), 0.7)
        ctx.fill()
    return s


def _frost(ctx, rng, count, alpha):
    for _ in range(count):
        x, y, r = rng.uniform(8, 84), rng.uniform(8, 84), rng.uniform(4, 9)
        ctx.save()
        ctx.translate(x, y)
        ctx.set_source_rgba(1, 1, 1, alpha)
        ctx.set_line_width(1.6)
        for a in range(3):
            ctx.rotate(math.pi / 3)
            ctx.move_to(-r, 0)
            ctx.line_to(r, 0)
        ctx.stroke()
        ctx.restore()


def ice_floor(spec, frame):
    s, ctx = cv.surface(CELL, CELL)
    cv.rounded_rect(ctx, 2, 2, CELL - 4, CELL - 4, 12)
    ctx.set_source(cv.vertical_gradient(0, CELL, [(0, (*lighter(ICE, 0.4), 0.95)),
                                                  (1, (*ICE, 0.85))]))
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    _frost(ctx, random.Random(3), 6, 0.7)
    return s


def ice_block(spec, frame):
    """Ice over a piece; layer 2 is drawn over layer 1 and adds frost and cracks."""
    s, ctx = cv.surface(CELL, CELL)
    if spec["layer"] == 1:
        cv.rounded_rect(ctx, 3, 3, CELL - 6, CELL - 6, 12)
        ctx.set_source(cv.vertical_gradient(0, CELL, [(0, (*lighter(ICE, 0.5), 0.55)),
                                                      (1, (*ICE, 0.4))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*darker(ICE, 0.35), 0.9)
        ctx.set_line_width(4)
        ctx.stroke()
        ctx.move_to(12, 30)
        ctx.line_to(30, 12)
        ctx.move_to(12, 46)
        ctx.line_to(46, 12)
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.set_line_width(5)
        ctx.stroke()
    else:
        ctx.save()
        cv.rounded_rect(ctx, 3, 3, CELL - 6, CELL - 6, 12)
        ctx.clip()
        for cx, cy in ((0, 0), (CELL, 0), (0, CELL), (CELL, CELL)):
            ctx.set_source(cv.radial(cx, cy, 46, [(0, (1, 1, 1, 0.75)), (1, (1, 1, 1, 0))]))
            ctx.paint()
        ctx.restore()
        _frost(ctx, random.Random(11), 8, 0.9)
        ctx.set_source_rgba(1, 1, 1, 0.95)
        ctx.set_line_width(2)
        for pts in (((46, 46), (60, 38), (70, 40), (84, 30)), ((46, 46), (38, 60), (26, 66)),
                    ((46, 46), (54, 62), (52, 80))):
            ctx.move_to(*pts[0])
            for p in pts[1:]:
                ctx.line_to(*p)
        ctx.stroke()
        cv.rounded_rect(ctx, 3, 3, CELL - 6, CELL - 6, 12)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.set_line_width(3)
        ctx.stroke()
    return s


def _link(ctx, x, y, angle, length=22, width=12, line=7):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    cv.rounded_rect(ctx, -length / 2, -width / 2, length, width, width / 2)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(line)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*STEEL)
    ctx.set_line_width(4)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*lighter(STEEL, 0.6))
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.restore()


def _padlock(ctx, cx, cy, scale=1.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    ctx.arc(0, -6, 11, math.pi, 2 * math.pi)
    ctx.line_to(11, 2)
    ctx.move_to(-11, 2)
    ctx.line_to(-11, -6)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(9)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*STEEL)
    ctx.set_line_width(5)
    ctx.stroke()
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, -17, -2, 34, 26, 6), lighter(GOLD, 0.2),
                   darker(GOLD, 0.3), -2, 24, line=3.5, gloss=0.5)
    ctx.arc(0, 8, 4, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.rectangle(-1.8, 9, 3.6, 8)
    ctx.fill()
    ctx.restore()


def lock(spec, frame):
    """A chain frame round the cell and a padlock in its corner: the piece inside stays in view."""
    s, ctx = cv.surface(CELL, CELL)
    inset, links = 6, 3
    for i in range(links):
        t = (i + 0.5) / links
        along = inset + t * (CELL - 2 * inset)
        for x, y, a in ((along, inset, 0), (along, CELL - inset, 0),
                        (inset, along, math.pi / 2), (CELL - inset, along, math.pi / 2)):
            _link(ctx, x, y, a, length=16, width=8, line=5)
    _padlock(ctx, CELL - 19, CELL - 20, scale=0.55)
    return s


def ice_shard(spec, frame):
    n = spec["frames_seed"] if "frames_seed" in spec else 0
    index = frame.number if frame is not None else n
    rng = random.Random(100 + index)
    size = 40
    s, ctx = cv.surface(size, size)
    k = rng.randint(3, 5)
    pts = []
    for i in range(k):
        a = 2 * math.pi * i / k + rng.uniform(-0.3, 0.3)
        r = rng.uniform(10, 17)
        pts.append((size / 2 + r * math.cos(a), size / 2 + r * math.sin(a)))
    cv.polygon(ctx, pts)
    ctx.set_source(cv.vertical_gradient(0, size, [(0, (*lighter(ICE, 0.6), 0.95)),
                                                  (1, (*ICE, 0.85))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darker(ICE, 0.4))
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.move_to(*pts[0])
    ctx.line_to(size / 2, size / 2)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def lock_shard(spec, frame):
    if frame.number == 1:
        s, ctx = cv.surface(44, 48)
        _padlock(ctx, 22, 20)
        return s
    s, ctx = cv.surface(34, 34)
    _link(ctx, 17, 17, math.pi / 4 if frame.number == 2 else -math.pi / 6)
    return s


def select_glow(spec, frame):
    """The selected piece's halo: a rounded square that breathes once over the loop."""
    size = 104
    s, ctx = cv.surface(size, size)
    pulse = 0.5 - 0.5 * math.cos(2 * math.pi * frame.t)
    inset = 8 - 4 * pulse
    cv.rounded_rect(ctx, inset, inset, size - 2 * inset, size - 2 * inset, 20)
    ctx.set_source_rgba(1, 0.95, 0.6, 0.25 + 0.2 * pulse)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 0.85, 0.3, 0.9)
    ctx.set_line_width(5 + 2 * pulse)
    ctx.stroke_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(2)
    ctx.stroke()
    return s


def hint(spec, frame):
    """Four sparks on a ring: it turns a quarter at a time and looks the same after each."""
    size = 110
    s, ctx = cv.surface(size, size)
    c = size / 2
    ctx.arc(c, c, 44, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 0.9, 0.4, 0.6)
    ctx.set_line_width(4)
    ctx.stroke()
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 4
        x, y = c + 44 * math.cos(a), c + 44 * math.sin(a)
        cv.glow(ctx, x, y, 16, (1, 0.85, 0.3), 0.9)
        cv.sparkle(ctx, x, y, 11, 1.0)
        for j in (1, 2):
            b = a - j * 0.22
            ctx.arc(c + 44 * math.cos(b), c + 44 * math.sin(b), 4 - j, 0, 2 * math.pi)
            ctx.set_source_rgba(1, 1, 0.8, 0.9 - 0.3 * j)
            ctx.fill()
    return s


def _arrow(ctx, x, y, angle, length=30, width=22):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    pts = [(length, 0), (length - width * 0.8, -width / 2), (length - width * 0.8, -width / 5),
           (0, -width / 5), (0, width / 5), (length - width * 0.8, width / 5),
           (length - width * 0.8, width / 2)]
    cv.soft_polygon(ctx, pts, 2.5)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    ctx.set_source(cv.vertical_gradient(-width / 2, width / 2, [(0, (1, 1, 1)),
                                                                (1, (1, 0.9, 0.6))]))
    ctx.fill()
    ctx.restore()


def special_arrow(spec, frame):
    size = 84
    s, ctx = cv.surface(size, size)
    c = size / 2
    directions = {"row": (0, math.pi), "column": (-math.pi / 2, math.pi / 2),
                  "cross": (0, math.pi / 2, math.pi, -math.pi / 2)}[spec["direction"]]
    cv.glow(ctx, c, c, 30, (1, 1, 0.85), 0.6)
    for a in directions:
        _arrow(ctx, c + 6 * math.cos(a), c + 6 * math.sin(a), a, 34, 24)
    return s


def exit_marker(spec, frame):
    """Below each exit: a green arrow pointing down out of the board."""
    s, ctx = cv.surface(60, 54)
    green = cv.rgb("#58d23c")
    pts = [(30, 50), (4, 24), (18, 24), (18, 4), (42, 4), (42, 24), (56, 24)]
    cv.glossy_fill(ctx, lambda c: cv.soft_polygon(c, pts, 4), lighter(green, 0.35),
                   darker(green, 0.25), 4, 50, line=4, gloss=0.5)
    return s


def robot_body(spec, frame):
    """A round flying drone with a propeller and a friendly visor."""
    s, ctx = cv.surface(120, 100)
    cx, cy = 60, 60
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5)
    ctx.move_to(cx, cy - 30)
    ctx.line_to(cx, cy - 44)
    ctx.stroke()
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.save(), c.translate(cx, cy - 46),
                                   c.scale(1, 0.18), c.arc(0, 0, 46, 0, 2 * math.pi),
                                   c.restore()),
                   lighter(STEEL, 0.3), darker(STEEL, 0.2), cy - 55, cy - 37, line=3, gloss=0.4,
                   shadow=False)
    orange = cv.rgb("#ff9a2e")
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.save(), c.translate(cx, cy),
                                   c.scale(1.25, 1), c.arc(0, 0, 32, 0, 2 * math.pi),
                                   c.restore()),
                   lighter(orange, 0.35), darker(orange, 0.25), cy - 32, cy + 32, line=4,
                   gloss=0.55)
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, cx - 26, cy - 14, 52, 24, 12),
                   cv.rgb("#3a3f7a"), cv.rgb("#1c1e44"), cy - 14, cy + 10, line=3, gloss=0.3,
                   shadow=False)
    for side in (-1, 1):
        cv.glow(ctx, cx + side * 11, cy - 2, 9, (0.5, 1, 0.9), 1.0)
        ctx.arc(cx + side * 11, cy - 2, 4, 0, 2 * math.pi)
        ctx.set_source_rgb(0.8, 1, 0.95)
        ctx.fill()
    return s


def robot_cable(spec, frame):
    """The spring cable from the drone down to its claws."""
    w, h = 30, 176
    s, ctx = cv.surface(w, h)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(7)
    ctx.move_to(w / 2, 0)
    ctx.line_to(w / 2, h - 20)
    ctx.stroke()
    ctx.set_source_rgb(*STEEL)
    ctx.set_line_width(3.5)
    ctx.move_to(w / 2, 0)
    ctx.line_to(w / 2, h - 20)
    ctx.stroke()
    cv.glossy_fill(ctx, lambda c: cv.rounded_rect(c, 3, h - 26, w - 6, 22, 8),
                   lighter(GOLD, 0.2), darker(GOLD, 0.3), h - 26, h - 4, line=3.5, gloss=0.5,
                   shadow=False)
    return s


def robot_arm(spec, frame):
    """A claw; its shoulder pivot sits where the robot's anchors put it (16, 17 from the top
    on the left arm) and the tip curls inward."""
    w, h = 51, 91
    s, ctx = cv.surface(w, h)
    ctx.save()
    if spec["side"] == "right":
        ctx.translate(w, 0)
        ctx.scale(-1, 1)
    sx, sy = 16, 17
    path = [(sx, sy), (sx - 6, sy + 30), (sx + 2, sy + 58), (sx + 22, sy + 68)]
    for width, colour in ((13, OUTLINE), (8, STEEL), (2.5, lighter(STEEL, 0.6))):
        ctx.move_to(*path[0])
        ctx.curve_to(*path[1], *path[2], *path[3])
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    cv.glossy_fill(ctx, lambda c: (c.new_sub_path(), c.arc(sx, sy, 10, 0, 2 * math.pi)),
                   lighter(GOLD, 0.2), darker(GOLD, 0.3), sy - 10, sy + 10, line=3, gloss=0.5,
                   shadow=False)
    ctx.restore()
    return s


PAINTERS = {
    "tile": tile,
    "cover": cover,
    "stone": stone,
    "ice_floor": ice_floor,
    "ice_block": ice_block,
    "lock": lock,
    "ice_shard": ice_shard,
    "lock_shard": lock_shard,
    "select_glow": select_glow,
    "hint": hint,
    "special_arrow": special_arrow,
    "exit_marker": exit_marker,
    "robot_body": robot_body,
    "robot_cable": robot_cable,
    "robot_arm": robot_arm,
}
