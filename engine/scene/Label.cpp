/*
 * Lays text out as soon as a property changes and draws it later in one of two ways. Each setter
 * that affects the look stores its value and calls relayout(), which empties the old result and
 * picks the bitmap or the TrueType path. The bitmap path builds one quad per letter at once. The
 * TrueType path only wraps and measures; the first draw() after a change paints the lines into a
 * texture, which later draws reuse. With neither font the label draws nothing and its content size
 * is just its dimensions.
 */
#include "engine/scene/Label.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/FontCache.h"
#include "engine/render/LocalGeometry.h"
#include "engine/render/TextPainter.h"

namespace engine {

// One letter of a bitmap font, ready to draw except for its colour, which draw() fills in.
struct Label::Glyph {
    int page = 0;
    Vertex corners[4];  // bottom left, bottom right, top left, top right
};

namespace {

std::vector<std::uint32_t> codePoints(const std::string& text) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A stray
        // continuation byte counts as a character of its own.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. So C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        std::uint32_t cp = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        // A sequence cut off by the end of the text stops early, so nothing past the end is read.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        points.push_back(cp);
        i += length;
    }
    return points;
}

// TextStyle takes alignments as numbers: 0 for left or top, 1 for centre, 2 for right or bottom.
int alignIndex(TextHAlignment a) {
    return a == TextHAlignment::Center ? 1 : a == TextHAlignment::Right ? 2 : 0;
}

int alignIndex(TextVAlignment a) {
    return a == TextVAlignment::Center ? 1 : a == TextVAlignment::Bottom ? 2 : 0;
}

}  // namespace

// Constructor and destructor are defined here because the vector of Glyph needs the complete type,
// which the header only declares.
Label::Label() = default;
Label::~Label() = default;

Label* Label::create() {
    return makeAutoreleased<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = create();
    // The result is not checked: a label whose font is missing is still returned, and stays empty.
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlignment, float maxLineWidth) {
    auto* label = create();
    label->initWithBMFont(fntFile, text, hAlignment, maxLineWidth);
    return label;
}

// Serves new labels and, through resetContent(), used ones, so it puts back what an earlier use
// may have changed. The shadow's colour and offset can stay, since enableShadow() sets both
// whenever it turns the shadow on.
bool Label::init() {
    Node::init();
    _text.clear();
    _fontFile.clear();
    _fontSize = 0;
    _bitmapFont.reset();
    _dimensions = Size();
    _hAlignment = TextHAlignment::Left;
    _vAlignment = TextVAlignment::Top;
    _lineHeight = 0;
    _maxLines = 0;
    _textColor = Color4B();
    _outlineColor = Color4B(0, 0, 0, 255);
    _outlineWidth = 0;
    _shadow = false;
    clearContent();
    // Set after Node::init(), as a plain node's anchor is its lower left corner.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size());
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
    return trueTypeFont() != nullptr;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text,
                           TextHAlignment hAlignment, float maxLineWidth) {
    // Text, alignment and width are stored first, because setBMFontFilePath() does the layout and
    // needs them.
    _text = text;
    _hAlignment = hAlignment;
    _dimensions = Size(maxLineWidth, 0);
    return setBMFontFilePath(fntFile);
}

void Label::setString(const std::string& text) {
    if (text != _text) {
        _text = text;
        relayout();
    }
}

std::size_t Label::getStringLength() const {
    return codePoints(_text).size();
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
    // A bitmap font takes precedence in isTrueType() and relayout(), so it has to go before the
    // new font can count.
    _bitmapFont.reset();
    _fontFile = fontFile;
    _fontSize = fontSize;
    relayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    _fontFile = fntFile;
    // With size 0 the label is not TrueType either, so a bitmap font that fails to load leaves it
    // empty instead of sending the .fnt file to the TrueType path.
    _fontSize = 0;
    _bitmapFont = FontCache::getInstance()->bitmapFont(fntFile);
    relayout();
    return _bitmapFont != nullptr;
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which means that side follows the text.
    _dimensions = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setHorizontalAlignment(hAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Both are stored before the single relayout, where two separate setters would lay the text
    // out twice.
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    _hAlignment = hAlignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    _vAlignment = vAlignment;
    relayout();
}

void Label::setLineHeight(float height) {
    _lineHeight = std::max(height, 0.0f);
    relayout();
}

void Label::setMaxLines(int lines) {
    _maxLines = std::max(lines, 0);
    relayout();
}

float Label::getLineHeight() const {
    // An explicit height wins over the font's own. Without any usable font the answer is 0.
    if (_lineHeight > 0) {
        return _lineHeight;
    }
    if (_bitmapFont) {
        return _bitmapFont->getLineHeight();
    }
    TTF_Font* font = isTrueType() ? trueTypeFont() : nullptr;
    // Measured with a default style, so this label's outline and shadow do not count.
    return font ? TextPainter::lineHeight(font, TextStyle{}) : 0;
}

void Label::setTextColor(const Color4B& color) {
    // The colour is painted into the TrueType texture, so a new one means painting again. The
    // node's own colour and opacity are applied in draw() and need no relayout.
    if (!(color == _textColor)) {
        _textColor = color;
        relayout();
    }
}

void Label::enableOutline(const Color4B& color, int width) {
    _outlineColor = color;
    _outlineWidth = std::max(width, 0);
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    relayout();
}

void Label::disableEffect() {
    _outlineWidth = 0;
    _shadow = false;
    relayout();
}

// Drops all results of the last layout. The stale flag makes the next draw() of a TrueType label
// paint again.
void Label::clearContent() {
    _lines.clear();
    _glyphs.clear();
    _rendered.reset();
    _textureStale = true;
}

void Label::relayout() {
    clearContent();
    if (_bitmapFont) {
        layoutBitmapFont();
    } else if (isTrueType()) {
        layoutTrueType();
    } else {
        setContentSize(_dimensions);
    }
    markDirty();
}

TTF_Font* Label::trueTypeFont() const {
    // The font is asked for by file and whole point size, so 23.5 becomes 24. The pointer is not
    // kept in the label; each use asks the cache again.
    return FontCache::getInstance()->trueType(_fontFile, static_cast<int>(std::lround(_fontSize)));
}

// Measuring and painting both take their style from here, so the content size fits what is painted
// later.
TextStyle Label::textStyle() const {
    TextStyle style;
    style.color = _textColor;
    style.outlineWidth = _outlineWidth;
    style.outlineColor = _outlineColor;
    style.shadow = _shadow;
    style.shadowColor = _shadowColor;
    style.shadowOffset = _shadowOffset;
    style.lineHeight = _lineHeight;
    style.hAlignment = alignIndex(_hAlignment);
    style.vAlignment = alignIndex(_vAlignment);
    return style;
}

void Label::layoutTrueType() {
    TTF_Font* font = trueTypeFont();
    if (!font) {
        setContentSize(_dimensions);
        return;
    }
    // The outline takes room on both sides of every line.
    float wrapWidth = _dimensions.width - 2.0f * static_cast<float>(_outlineWidth);
    // A width of 200 with an outline of 2 leaves 196 for the letters. The floor of 1 matters
    // because 0 means no wrapping: width 3 with outline 2 would otherwise give -1.
    _lines = TextPainter::wrap(font, _text, _dimensions.width > 0 ? std::max(wrapWidth, 1.0f) : 0,
                               static_cast<std::size_t>(std::max(0, _maxLines)));
    // An empty text takes no room of its own, but fixed dimensions still hold.
    Size block = _text.empty() ? Size() : TextPainter::blockSize(font, _lines, textStyle());
    setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : block.width,
                        _dimensions.height > 0 ? _dimensions.height : block.height));
}

void Label::renderTrueType() {
    // Cleared before anything can fail, so a missing font or a failed paint is not tried again
    // every frame, only after the next relayout.
    _textureStale = false;
    _rendered.reset();
    TTF_Font* font = trueTypeFont();
    if (!font || _text.empty()) {
        return;
    }
    FrameNotes::Timer rendering(Director::getInstance()->frameNotes(), "text", _text);
    SDL_Surface* picture = TextPainter::paint(font, _lines, textStyle(), getContentSize());
    _rendered = Texture2D::createWithSurface(picture, "label:" + _text);
    if (_rendered) {
        // The text can be painted again, as it is now, if its pixels are let go.
        _rendered->setPixelSource(
            [fontFile = _fontFile, pointSize = static_cast<int>(std::lround(_fontSize)),
             lines = _lines, style = textStyle(), box = getContentSize()]() -> SDL_Surface* {
                // The font is looked up again by name, since a font pointer kept here could
                // outlive the font.
                TTF_Font* again = FontCache::getInstance()->trueType(fontFile, pointSize);
                return again ? TextPainter::paint(again, lines, style, box) : nullptr;
            });
    }
}

// Works in two passes, because centring and right alignment need the full width of every line
// before any quad can be placed. Only the width of the dimensions is used; the height follows from
// the number of lines.
void Label::layoutBitmapFont() {
    const BitmapFont& font = *_bitmapFont;
    float lineHeight = _lineHeight > 0 ? _lineHeight : font.getLineHeight();
    // First pass: letters per line at x from 0 and the width of each line (sum of advances).
    struct Placed {
        std::uint32_t cp;
        float x;
    };
    // Starts with one empty line, so back() is valid from the first letter and the search for the
    // widest line has something to look at.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<float> widths(1, 0.0f);
    std::uint32_t previous = 0;
    for (std::uint32_t cp : codePoints(_text)) {
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            previous = 0;
            continue;
        }
        const BitmapFont::Letter* letter = font.letter(cp);
        // A character the font lacks takes no room, and the next letter is kerned against the last
        // one that was placed.
        if (!letter) {
            continue;
        }
        float kern = previous ? font.kerning(previous, cp) : 0;
        float advance = letter->xAdvance + kern;
        // Breaks between letters, not words. With a width of 100, a line at 90 and an advance of
        // 12, the letter would end at 102, so it opens a new line at x 0 without kerning. The
        // first letter of a line always stays, however wide, or the loop would leave empty lines.
        if (_dimensions.width > 0 && widths.back() + advance > _dimensions.width &&
            !lines.back().empty()) {
            lines.emplace_back();
            widths.push_back(0);
            kern = 0;
            advance = letter->xAdvance;
        }
        lines.back().push_back({cp, widths.back() + kern});
        widths.back() += advance;
        previous = cp;
    }
    float widest = *std::max_element(widths.begin(), widths.end());
    float width = _dimensions.width > 0 ? _dimensions.width : widest;
    float height = _text.empty() ? 0 : lineHeight * static_cast<float>(lines.size());
    setContentSize(_text.empty() ? Size(_dimensions.width, 0) : Size(width, height));

    for (std::size_t row = 0; row < lines.size(); ++row) {
        // In a width of 100, a line of 60 shifts by 20 when centred and by 40 when aligned right.
        float shift = _hAlignment == TextHAlignment::Center  ? (width - widths[row]) / 2
                      : _hAlignment == TextHAlignment::Right ? width - widths[row]
                                                             : 0;
        // y points up, so the first line starts at the full height: two lines of 30 have their
        // tops at 60 and 30.
        float lineTop = height - lineHeight * static_cast<float>(row);
        for (const Placed& placed : lines[row]) {
            const BitmapFont::Letter& letter = *font.letter(placed.cp);
            Texture2D* page = font.page(letter.page);
            // A blank letter such as a space has an empty rectangle: its advance was counted in
            // the first pass, but there is nothing to draw.
            if (!page || letter.rect.size.isEmpty()) {
                continue;
            }
            float x0 = shift + placed.x + letter.xOffset;
            // The letter's offset is measured downwards from the top of the line, hence the minus.
            float y1 = lineTop - letter.yOffset;
            float x1 = x0 + letter.rect.size.width, y0 = y1 - letter.rect.size.height;
            float w = static_cast<float>(page->getPixelsWide());
            float h = static_cast<float>(page->getPixelsHigh());
            // Pixels on the page become fractions of it: a letter 32 wide at x 64 on a page of 256
            // runs from 0.25 to 0.375. v grows downwards, so the bottom corners take v1.
            float u0 = letter.rect.origin.x / w, u1 = letter.rect.getMaxX() / w;
            float v0 = letter.rect.origin.y / h, v1 = letter.rect.getMaxY() / h;
            Glyph glyph;
            glyph.page = letter.page;
            glyph.corners[0] = Vertex{x0, y0, u0, v1, {}};
            glyph.corners[1] = Vertex{x1, y0, u1, v1, {}};
            glyph.corners[2] = Vertex{x0, y1, u0, v0, {}};
            glyph.corners[3] = Vertex{x1, y1, u1, v0, {}};
            _glyphs.push_back(glyph);
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    Color3B tint = getDisplayedColor();
    Color4B color(tint, getDisplayedOpacity());
    if (_bitmapFont) {
        // A draw call takes one texture, so the letters are gathered page by page.
        for (std::size_t page = 0; page < _bitmapFont->pageCount(); ++page) {
            LocalGeometry shape(_glyphs.size());
            for (const Glyph& glyph : _glyphs) {
                if (static_cast<std::size_t>(glyph.page) == page) {
                    // Coloured on a copy, so the laid-out letters stay neutral and a fade costs no
                    // new layout.
                    Vertex c[4] = {glyph.corners[0], glyph.corners[1], glyph.corners[2],
                                   glyph.corners[3]};
                    for (Vertex& v : c) {
                        v.color = color;
                    }
                    shape.addQuad(c[0], c[1], c[2], c[3]);
                }
            }
            shape.draw(renderer, worldTransform, _bitmapFont->page(static_cast<int>(page)),
                       BlendMode::Normal);
        }
        return;
    }
    if (!isTrueType()) {
        return;
    }
    // Painting waits until here, so several changes between two frames cost one painting.
    if (_textureStale) {
        renderTrueType();
    }
    if (!_rendered) {
        return;
    }
    Size size = _rendered->getContentSize();
    LocalGeometry shape;
    // The first row of the picture is its top, so the lower corners take v 1 and the upper ones v
    // 0.
    shape.addQuad(Vertex{0, 0, 0, 1, color}, Vertex{size.width, 0, 1, 1, color},
                  Vertex{0, size.height, 0, 0, color},
                  Vertex{size.width, size.height, 1, 0, color});
    shape.draw(renderer, worldTransform, _rendered.get(), BlendMode::Normal);
}

void Label::resetContent() {
    // Node::resetContent() ends by calling the virtual init(), which lands in Label::init() and
    // clears the text, font and effects as well.
    Node::resetContent();
}

}  // namespace engine
