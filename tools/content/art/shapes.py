"""The seven piece silhouettes. Each colour has its own shape so that the board reads without
colour: a round flask, a hexagon jar, a square jar, a diamond bottle, a heart bottle, a tall
tube and a triangle flask. Emblems on bombs and butterflies reuse the same outlines."""

import math

from canvas import polygon, regular_polygon_points, rounded_rect, soft_polygon, rgb

# The spec's label colours of the seven kinds, made a little more saturated for the bodies.
COLOURS = {
    "blue": rgb("#22b3f3"),
    "green": rgb("#72cc2e"),
    "orange": rgb("#f4863a"),
    "purple": rgb("#ad55ff"),
    "red": rgb("#e7473d"),
    "white": rgb("#e4e8f0"),
    "yellow": rgb("#f6d02c"),
}

# The deep tone at the bottom of each body: plain darkening turns yellow olive and white grey,
# so those two lean warm and cool instead.
SHADE = {
    "blue": rgb("#0f6fc4"),
    "green": rgb("#3b9418"),
    "orange": rgb("#c8521c"),
    "purple": rgb("#7430cc"),
    "red": rgb("#b0242c"),
    "white": rgb("#a9b2d0"),
    "yellow": rgb("#f0960e"),
}

SHAPE_OF = {
    "blue": "circle",
    "green": "hexagon",
    "orange": "square",
    "purple": "diamond",
    "red": "heart",
    "white": "tube",
    "yellow": "triangle",
}


def heart(ctx, cx, cy, r):
    top = cy - r * 0.45
    ctx.new_sub_path()
    ctx.move_to(cx, cy + r * 0.95)
    ctx.curve_to(cx - r * 0.35, cy + r * 0.6, cx - r * 1.05, cy + r * 0.15, cx - r * 1.0,
                 top + r * 0.05)
    ctx.curve_to(cx - r * 0.95, top - r * 0.55, cx - r * 0.15, top - r * 0.6, cx, top)
    ctx.curve_to(cx + r * 0.15, top - r * 0.6, cx + r * 0.95, top - r * 0.55, cx + r * 1.0,
                 top + r * 0.05)
    ctx.curve_to(cx + r * 1.05, cy + r * 0.15, cx + r * 0.35, cy + r * 0.6, cx, cy + r * 0.95)
    ctx.close_path()


def outline(ctx, shape, cx, cy, r):
    """Adds the silhouette `shape` centred on (cx, cy) with nominal radius r to the path."""
    if shape == "circle":
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
    elif shape == "hexagon":
        soft_polygon(ctx, regular_polygon_points(cx, cy, r * 1.08, 6, 0), r * 0.18)
    elif shape == "square":
        rounded_rect(ctx, cx - r * 0.92, cy - r * 0.92, r * 1.84, r * 1.84, r * 0.3)
    elif shape == "diamond":
        soft_polygon(ctx, [(cx, cy - r * 1.12), (cx + r * 0.95, cy), (cx, cy + r * 1.12),
                           (cx - r * 0.95, cy)], r * 0.2)
    elif shape == "heart":
        heart(ctx, cx, cy, r)
    elif shape == "tube":
        rounded_rect(ctx, cx - r * 0.58, cy - r * 1.1, r * 1.16, r * 2.2, r * 0.58)
    elif shape == "triangle":
        soft_polygon(ctx, [(cx, cy - r * 1.1), (cx + r * 1.12, cy + r * 0.85),
                           (cx - r * 1.12, cy + r * 0.85)], r * 0.28)
    else:
        raise ValueError("unknown shape " + shape)


def emblem(ctx, colour_name, cx, cy, r):
    outline(ctx, SHAPE_OF[colour_name], cx, cy, r)


def body_box(shape, cx, cy, r):
    """Top and bottom y of a silhouette, for gradients and for standing it on a floor."""
    extent = {"circle": (1, 1), "hexagon": (0.94, 0.94), "square": (0.92, 0.92),
              "diamond": (1.12, 1.12), "heart": (0.75, 0.95), "tube": (1.1, 1.1),
              "triangle": (1.1, 0.85)}[shape]
    return cy - r * extent[0], cy + r * extent[1]


def neck_top(shape, cx, cy, r):
    """Where a pot's neck meets its body (x, y)."""
    top, _ = body_box(shape, cx, cy, r)
    return cx, top + (r * 0.12 if shape in ("heart", "diamond", "triangle") else r * 0.05)


def star(ctx, cx, cy, r, inner=0.5):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * inner
        a = -math.pi / 2 + math.pi * i / 5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    soft_polygon(ctx, pts, r * 0.12)


def plain_polygon(ctx, pts):
    polygon(ctx, pts)
