"""Bitmap fonts (BMFont text format) rendered from the game's font: each character is drawn
once, outlined and shaded, packed onto one page picture beside the .fnt file."""

import math
import os

import canvas as cv
from canvas import OUTLINE, darker, lighter
import glyphs

PAGE_WIDTH = 512
GAP = 2  # free pixels between cells, so filtering never bleeds a neighbour in


def _cells(f, entry):
    size = entry["size"]
    ow = entry.get("outline", size * 0.09)
    shadow = entry.get("shadow", 3)
    scale = size / f.units
    base = math.ceil(ow + 2 + f.ascent * scale)
    cells = []
    for ch in entry["chars"]:
        box = f.ink_box(ch)
        assert box is not None, "blank glyph " + ch
        xmin, ymin, xmax, ymax = box
        x0 = math.floor(xmin * scale - ow - 2)
        x1 = math.ceil(xmax * scale + ow + 2)
        top = math.floor(base - ymax * scale - ow - 2)
        bottom = math.ceil(base - ymin * scale + ow + 2 + shadow)
        # The outline paints ow beyond the ink on both sides: a pen that moves on by the font's
        # own advance plus both outlines (and one pixel, for the softened edges) keeps every
        # pair of digits as far apart as the font sets them, so outlines never run into each
        # other and the gaps stay even.
        advance = round(f.advance(ch) * scale + 2 * ow * entry.get("spacing", 1.0) + 1)
        cells.append({"ch": ch, "x0": x0, "top": top, "w": x1 - x0, "h": bottom - top,
                      "advance": advance})
    line_height = math.ceil(base + f.descent * scale + ow + 2 + shadow)
    return cells, base, line_height, ow


def _pack(cells):
    x = y = GAP
    row = 0
    for c in cells:
        if x + c["w"] + GAP > PAGE_WIDTH:
            x, y, row = GAP, y + row + GAP, 0
        c["x"], c["y"] = x, y
        x += c["w"] + GAP
        row = max(row, c["h"])
    height = y + row + GAP
    return PAGE_WIDTH, (height + 7) // 8 * 8


def write(entry, out_dir, font):
    f = glyphs.face(font)
    cells, base, line_height, ow = _cells(f, entry)
    width, height = _pack(cells)
    surf, ctx = cv.surface(width, height)
    fill = cv.rgb(entry.get("fill", "#ffffff"))
    low = cv.rgb(entry["bottom"]) if "bottom" in entry else darker(fill, 0.2)
    edge = cv.rgb(entry["outline_colour"]) if "outline_colour" in entry else OUTLINE
    size = entry["size"]
    shadow = entry.get("shadow", 3)
    for c in cells:
        pen_x = c["x"] - c["x0"]
        baseline = c["y"] + base - c["top"]
        ctx.save()
        ctx.rectangle(c["x"], c["y"], c["w"], c["h"])
        ctx.clip()

        def path(cx=pen_x, by=baseline, ch=c["ch"]):
            f.path(ctx, ch, cx, by, size)

        if shadow:
            ctx.save()
            ctx.translate(0, shadow)
            path()
            ctx.set_source_rgba(0, 0, 0, 0.35)
            ctx.set_line_width(ow * 2)
            ctx.stroke_preserve()
            ctx.fill()
            ctx.restore()
        path()
        ctx.set_source_rgb(*edge)
        ctx.set_line_width(ow * 2)
        ctx.stroke()
        path()
        cap_top = baseline - f.cap_height * size / f.units
        ctx.set_source(cv.vertical_gradient(cap_top, baseline, [(0, lighter(fill, 0.3)),
                                                                (1, low)]))
        ctx.fill()
        ctx.restore()

    name = entry["name"]
    page = os.path.splitext(os.path.basename(name))[0] + ".png"
    target = os.path.join(out_dir, name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    surf.write_to_png(os.path.join(os.path.dirname(target), page))
    lines = [
        'info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 '
        'aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d' % (
            entry.get("face", "Riffic Free Medium"), size, GAP, GAP, round(ow)),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (
            line_height, base, width, height),
        'page id=0 file="%s"' % page,
        "chars count=%d" % len(cells),
    ]
    for c in cells:
        lines.append(
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 "
            "chnl=15" % (ord(c["ch"]), c["x"], c["y"], c["w"], c["h"], c["x0"], c["top"],
                         c["advance"]))
    with open(target, "w") as out:
        out.write("\n".join(lines) + "\n")
    folder = os.path.dirname(name)
    return [name, os.path.join(folder, page) if folder else page]
