"""Text drawn from the game's own font file, glyph outline by glyph outline.

Reading the outlines straight from the shipped TTF (instead of asking the system for a font by
name) keeps every text picture and bitmap font identical on every machine that builds them.
"""

import functools

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont


class _CairoPen(BasePen):
    def __init__(self, glyph_set, ctx):
        super().__init__(glyph_set)
        self.ctx = ctx

    def _moveTo(self, p):
        self.ctx.move_to(*p)

    def _lineTo(self, p):
        self.ctx.line_to(*p)

    def _curveToOne(self, p1, p2, p3):
        self.ctx.curve_to(*p1, *p2, *p3)

    def _closePath(self):
        self.ctx.close_path()


class Face:
    """One font file: metrics, advances and outlines in font units."""

    def __init__(self, path):
        self.font = TTFont(path, lazy=False)
        self.glyph_set = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.units = self.font["head"].unitsPerEm
        hhea = self.font["hhea"]
        self.ascent = hhea.ascent
        self.descent = -hhea.descent
        os2 = self.font["OS/2"]
        self.cap_height = getattr(os2, "sCapHeight", 0) or int(self.ascent * 0.7)

    def glyph(self, ch):
        return self.cmap.get(ord(ch), ".notdef")

    def advance(self, ch):
        return self.font["hmtx"][self.glyph(ch)][0]

    def text_width(self, text, tracking=0.0):
        return sum(self.advance(c) for c in text) + tracking * self.units * max(0, len(text) - 1)

    def ink_box(self, ch):
        """(xmin, ymin, xmax, ymax) of a glyph's outline in font units, y up; None if blank."""
        from fontTools.pens.boundsPen import BoundsPen
        pen = BoundsPen(self.glyph_set)
        self.glyph_set[self.glyph(ch)].draw(pen)
        return pen.bounds

    def path(self, ctx, text, x, baseline, size, tracking=0.0):
        """Adds the outlines of `text` to ctx's path with the pen at (x, baseline), `size`
        pixels to the em. Answers the advance in pixels."""
        scale = size / self.units
        pen_x = 0.0
        for ch in text:
            ctx.save()
            ctx.translate(x + pen_x * scale, baseline)
            ctx.scale(scale, -scale)
            self.glyph_set[self.glyph(ch)].draw(_CairoPen(self.glyph_set, ctx))
            ctx.restore()
            pen_x += self.advance(ch) + tracking * self.units
        return (pen_x - tracking * self.units if text else 0.0) * scale


@functools.lru_cache(maxsize=None)
def face(path):
    return Face(path)
