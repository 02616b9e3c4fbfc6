"""Drawing helpers shared by every painter: surfaces, colours, paths and the house style.

The house style is bright and glossy: every shape gets a dark outline, a body gradient from a
light top to a deeper bottom, and a soft white gloss on its upper half, so pieces, buttons and
panels read as one family.
"""

import math

import cairo

OUTLINE = (0.16, 0.10, 0.28)  # deep plum: darker than every fill, softer than black


def smile(ctx, cx, mouth_y, mouth_r, line, cheek_x, cheek_r, blush):
    """The house smile: an arc of a mouth and a rosy cheek either side of it."""
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(line)
    ctx.arc(cx, mouth_y, mouth_r, 0.15 * math.pi, 0.85 * math.pi)
    ctx.stroke()
    ctx.set_source_rgba(1, 0.45, 0.5, blush)
    for side in (-1, 1):
        ctx.arc(cx + side * cheek_x, mouth_y, cheek_r, 0, 2 * math.pi)
        ctx.fill()


def rgb(hex_text):
    """'#rrggbb' -> (r, g, b) in 0..1."""
    h = hex_text.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighter(c, t=0.45):
    return mix(c, (1.0, 1.0, 1.0), t)


def darker(c, t=0.35):
    return mix(c, (0.0, 0.0, 0.0), t)


def surface(width, height):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(width), int(height))
    ctx = cairo.Context(s)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, ctx


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def polygon(ctx, points):
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def regular_polygon_points(cx, cy, r, n, rotation=-math.pi / 2):
    return [(cx + r * math.cos(rotation + 2 * math.pi * i / n),
             cy + r * math.sin(rotation + 2 * math.pi * i / n)) for i in range(n)]


def star_points(cx, cy, r_out, r_in, n=5, rotation=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def soft_polygon(ctx, points, radius):
    """A polygon whose corners are rounded by `radius`, for friendly silhouettes."""
    n = len(points)
    ctx.new_sub_path()
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        r = min(radius, l1 / 2.2, l2 / 2.2)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    ctx.close_path()


def vertical_gradient(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for offset, colour in stops:
        if len(colour) == 4:
            g.add_color_stop_rgba(offset, *colour)
        else:
            g.add_color_stop_rgb(offset, *colour)
    return g


def radial(cx, cy, r, stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for offset, colour in stops:
        if len(colour) == 4:
            g.add_color_stop_rgba(offset, *colour)
        else:
            g.add_color_stop_rgb(offset, *colour)
    return g


def glossy_fill(ctx, path_fn, top, bottom, y0, y1, outline=OUTLINE, line=4.0, gloss=0.55,
                shadow=True):
    """Fills the path that `path_fn(ctx)` makes in the house style: drop shadow, gradient body,
    dark outline and a gloss clipped to the upper part of the shape."""
    if shadow:
        ctx.save()
        ctx.translate(0, line * 0.9)
        path_fn(ctx)
        ctx.set_source_rgba(0, 0, 0, 0.25)
        ctx.fill()
        ctx.restore()
    path_fn(ctx)
    ctx.set_source(vertical_gradient(y0, y1, [(0, top), (1, bottom)]))
    ctx.fill_preserve()
    if outline is not None and line > 0:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(line)
        ctx.stroke()
    else:
        ctx.new_path()
    if gloss > 0:
        ctx.save()
        path_fn(ctx)
        ctx.clip()
        h = y1 - y0
        ctx.set_source(vertical_gradient(y0, y0 + h * 0.55, [
            (0, (1, 1, 1, gloss)), (1, (1, 1, 1, 0.0))]))
        ctx.paint()
        ctx.restore()


def sparkle(ctx, x, y, r, alpha=1.0, colour=(1, 1, 1)):
    """A four-pointed twinkle with curved sides."""
    tips = [(0, -r), (r, 0), (0, r), (-r, 0)]
    k = r * 0.12
    ctx.save()
    ctx.translate(x, y)
    ctx.move_to(*tips[0])
    for i in range(4):
        nx, ny = tips[(i + 1) % 4]
        ctx.curve_to(k * (1 if i in (0, 1) else -1), k * (1 if i in (1, 2) else -1),
                     k * (1 if i in (0, 1) else -1), k * (1 if i in (1, 2) else -1), nx, ny)
    ctx.close_path()
    ctx.set_source_rgba(*colour, alpha)
    ctx.fill()
    glow(ctx, 0, 0, r * 0.6, colour, alpha * 0.9)
    ctx.restore()


def glow(ctx, x, y, r, colour, alpha=1.0):
    ctx.set_source(radial(x, y, r, [(0, (*colour, alpha)), (0.4, (*colour, alpha * 0.5)),
                                    (1, (*colour, 0))]))
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.fill()


def save(surf, path):
    surf.flush()
    surf.write_to_png(path)
