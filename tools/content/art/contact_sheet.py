#!/usr/bin/env python3
"""Tiles every built picture with its name, for review: one sheet of everything
(contact_sheet.png) and one per recipe (contact/<recipe>.png), on a checkerboard so that
transparency shows.

    contact_sheet.py --out build/release/assets --stamp .../art-contact.stamp --font FONT \
                     STAMP...
"""

import argparse
import hashlib
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cairo  # noqa: E402

import glyphs  # noqa: E402

CELL = 132
LABEL = 30
COLUMNS = 16


def _checker(ctx, w, h):
    ctx.set_source_rgb(0.78, 0.80, 0.86)
    ctx.paint()
    ctx.set_source_rgb(0.70, 0.72, 0.79)
    for y in range(0, int(h), 12):
        for x in range((y // 12) % 2 * 12, int(w), 24):
            ctx.rectangle(x, y, 12, 12)
    ctx.fill()


def _label(ctx, face, text, x, y, width):
    size = 11.0
    w = face.text_width(text) * size / face.units
    if w > width:
        size *= width / w
        w = width
    face.path(ctx, text, x + (width - w) / 2, y, size)
    ctx.set_source_rgb(0.1, 0.08, 0.18)
    ctx.fill()


def sheet(pictures, face, path, title):
    rows = max(1, math.ceil(len(pictures) / COLUMNS))
    cols = min(COLUMNS, max(1, len(pictures)))
    width, height = cols * CELL, rows * (CELL + LABEL) + 40
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    face.path(ctx, title, 10, 28, 22)
    ctx.set_source_rgb(0.1, 0.08, 0.18)
    ctx.fill()
    for i, (name, file) in enumerate(pictures):
        x = (i % COLUMNS) * CELL
        y = 40 + (i // COLUMNS) * (CELL + LABEL)
        ctx.save()
        ctx.rectangle(x + 2, y + 2, CELL - 4, CELL - 4)
        ctx.clip()
        ctx.translate(x + 2, y + 2)
        _checker(ctx, CELL - 4, CELL - 4)
        pic = cairo.ImageSurface.create_from_png(file)
        pw, ph = pic.get_width(), pic.get_height()
        scale = min(1.0, (CELL - 8) / max(pw, ph))
        ctx.translate((CELL - 4 - pw * scale) / 2, (CELL - 4 - ph * scale) / 2)
        ctx.scale(scale, scale)
        ctx.set_source_surface(pic, 0, 0)
        ctx.paint()
        ctx.restore()
        _label(ctx, face, name, x + 2, y + CELL + 10, CELL - 4)
        _label(ctx, face, "%dx%d" % (pw, ph), x + 2, y + CELL + 24, CELL - 4)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.write_to_png(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--stamp", required=True)
    ap.add_argument("--font", required=True)
    ap.add_argument("stamps", nargs="+")
    args = ap.parse_args()

    h = hashlib.sha256()
    groups = []
    for stamp in args.stamps:
        with open(stamp, "rb") as f:
            data = f.read()
        h.update(data)
        outputs = json.loads(data)["outputs"]
        group = os.path.splitext(os.path.basename(stamp))[0].replace("art-", "")
        groups.append((group, [o for o in outputs if o.endswith(".png")]))
    with open(__file__, "rb") as f:
        h.update(f.read())
    key = h.hexdigest()
    if os.path.exists(args.stamp):
        with open(args.stamp) as f:
            if f.read().strip() == key:
                os.utime(args.stamp)
                return 0

    face = glyphs.face(args.font)
    everything = []
    for group, outputs in groups:
        pictures = [(o.split("/", 1)[1], os.path.join(args.out, o)) for o in outputs]
        everything += pictures
        sheet(pictures, face, os.path.join(args.out, "contact", group + ".png"),
              "%s: %d pictures" % (group, len(pictures)))
    sheet(everything, face, os.path.join(args.out, "contact_sheet.png"),
          "Kelm Tessaro: %d pictures" % len(everything))
    with open(args.stamp, "w") as f:
        f.write(key + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
