"""Words as pictures: praise, titles and captions in the game's font with a thick outline, a
gradient fill and a gloss, sized to fit the picture they are drawn into."""

import os

import canvas as cv
from canvas import OUTLINE, darker, lighter
import glyphs

FONT = os.environ.get("TESSARO_ART_FONT", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")


def face():
    return glyphs.face(FONT)


def measure(text, size, tracking=0.02):
    f = face()
    return f.text_width(text, tracking) * size / f.units


def fit_size(text, max_width, max_size, tracking=0.02):
    width = measure(text, max_size, tracking)
    return max_size if width <= max_width else max_size * max_width / width


def centred_text(ctx, text, cx, cy, size, fill, outline=OUTLINE, outline_width=6.0,
                 bottom=None, tracking=0.02, gloss=True, shadow=True):
    """Draws `text` centred on (cx, cy) (cap height centred), `size` pixels to the em."""
    f = face()
    width = measure(text, size, tracking)
    baseline = cy + f.cap_height * size / f.units / 2
    x = cx - width / 2

    def path(c):
        f.path(c, text, x, baseline, size, tracking)

    top_y = baseline - f.cap_height * size / f.units
    if shadow:
        ctx.save()
        ctx.translate(0, max(2.0, outline_width * 0.5))
        path(ctx)
        ctx.set_source_rgba(0, 0, 0, 0.3)
        ctx.set_line_width(outline_width * 2)
        ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    if outline is not None and outline_width > 0:
        path(ctx)
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(outline_width * 2)
        ctx.stroke()
    path(ctx)
    low = bottom if bottom is not None else darker(fill, 0.2)
    ctx.set_source(cv.vertical_gradient(top_y, baseline, [(0, lighter(fill, 0.25)), (1, low)]))
    ctx.fill()
    if gloss:
        ctx.save()
        path(ctx)
        ctx.clip()
        ctx.set_source(cv.vertical_gradient(top_y, (top_y + baseline) / 2, [
            (0, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0.0))]))
        ctx.paint()
        ctx.restore()
    return width


def word_picture(spec, frame):
    """A text picture: the word fills the width it is given, in the recipe's colours."""
    text = spec["text"]
    height = spec.get("height", 110)
    pad = spec.get("pad", 14)
    size = spec.get("size", height * 0.9)
    ow = spec.get("outline", size * 0.08)
    width = spec.get("width") or int(measure(text, size) + 2 * (pad + ow))
    size = fit_size(text, width - 2 * (pad + ow), size)
    s, ctx = cv.surface(width, height)
    fill = cv.rgb(spec.get("fill", "#ffd640"))
    bottom = cv.rgb(spec["bottom"]) if "bottom" in spec else None
    outline = cv.rgb(spec["outline_colour"]) if "outline_colour" in spec else OUTLINE
    centred_text(ctx, text, width / 2, height / 2 - ow * 0.25, size, fill, outline, ow, bottom)
    return s


PAINTERS = {"word": word_picture}
