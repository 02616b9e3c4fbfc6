// Label: a line or block of text, from a TrueType font (through SDL2_ttf) or a bitmap font
// (a BMFont text ".fnt" file with its page pictures). TrueType text wraps inside its
// dimensions, aligns horizontally and vertically, and may carry an outline and a shadow; it is
// laid out at once (so its content size is right straight after a change) and drawn into a
// texture only when something changed and it is next drawn. A missing font gives an empty
// label and one log line naming the file.
//
//     auto* title = engine::Label::createWithTTF("LOADING", "font/Riffic Free Medium.ttf", 40);
//     title->enableOutline(engine::Color4B(80, 30, 0, 255), 2);
//     title->setTextColor(engine::Color4B(255, 220, 90, 255));
//     auto* moves = engine::Label::createWithBMFont("number/font_1.fnt", "25");
//     moves->setString("24");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class BitmapFont;

class Label : public Node {
  public:
    static Label* create();
    // `dimensions` of zero size: as large as the text; a width alone wraps at that width.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::Left,
                                   float maxLineWidth = 0);
    Label();
    ~Label() override;
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions = Size(),
                     TextHAlignment hAlignment = TextHAlignment::Left,
                     TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithBMFont(const std::string& fntFile, const std::string& text,
                        TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0);

    // --- text ---
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters (UTF-8 code points) in the text.
    std::size_t getStringLength() const;
    bool isTrueType() const { return _fontSize > 0 && !_bitmapFont; }
    bool isBitmapFont() const { return _bitmapFont != nullptr; }
    const std::string& getFontFile() const { return _fontFile; }
    // The painted text of a TrueType label once it has been drawn; null before and for bitmap
    // fonts.
    Texture2D* getTexture() const { return _rendered.get(); }
    void setTTFFont(const std::string& fontFile, float fontSize);
    float getFontSize() const { return _fontSize; }
    bool setBMFontFilePath(const std::string& fntFile);

    // --- layout ---
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setMaxLineWidth(float width) { setDimensions(width, _dimensions.height); }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // TrueType: at most this many lines (0, the default: no limit); a text that goes on ends
    // its last line in "...".
    void setMaxLines(int lines);
    int getMaxLines() const { return _maxLines; }
    // TrueType: the lines laid out, after wrapping and the limit.
    const std::vector<TextLine>& getLines() const { return _lines; }
    // Distance between baselines; 0 means the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;

    // --- effects (TrueType) ---
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int width);
    // `offset` in points, y up: (2, -2) drops the shadow to the lower right.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 160),
                      const Size& offset = Size(2, -2));
    void disableEffect();
    int getOutlineSize() const { return _outlineWidth; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void resetContent() override;

  private:
    struct Glyph;
    void relayout();
    void layoutTrueType();
    void layoutBitmapFont();
    void renderTrueType();
    void clearContent();
    TTF_Font* trueTypeFont() const;
    TextStyle textStyle() const;

    std::string _text;
    std::string _fontFile;
    float _fontSize = 0;
    std::shared_ptr<const BitmapFont> _bitmapFont;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    float _lineHeight = 0;
    int _maxLines = 0;
    Color4B _textColor;
    Color4B _outlineColor{0, 0, 0, 255};
    int _outlineWidth = 0;
    bool _shadow = false;
    Color4B _shadowColor{0, 0, 0, 160};
    Size _shadowOffset{2, -2};

    // TrueType: the laid-out lines and, once drawn, their texture.
    std::vector<TextLine> _lines;
    bool _textureStale = true;
    RefPtr<Texture2D> _rendered;
    // Bitmap font: one quad per letter, local space, grouped by page.
    std::vector<Glyph> _glyphs;
};

}  // namespace engine
