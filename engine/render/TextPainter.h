// TextPainter: lays TrueType text out in lines and paints it, with its outline and shadow, into
// a picture. Labels use it; it knows nothing of nodes.
//
//     engine::TextStyle style;
//     style.outlineWidth = 2;
//     auto lines = engine::TextPainter::wrap(font, "Level complete", 300);
//     SDL_Surface* picture = engine::TextPainter::paint(font, lines, style, engine::Size(300, 0));
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Size.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

struct TextStyle {
    Color4B color;
    int outlineWidth = 0;
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 160};
    Size shadowOffset{2, -2};  // points, y up
    float lineHeight = 0;      // 0: the font's own
    int hAlignment = 0;        // 0 left, 1 centre, 2 right
    int vAlignment = 0;        // 0 top, 1 centre, 2 bottom
};

struct TextLine {
    std::string text;
    float width = 0;
};

class TextPainter {
  public:
    // Splits at line breaks, and at blanks (or inside a word that alone is too long) so that no
    // line is wider than `maxWidth`; 0 means no wrapping. With `mostLines` above 0 a text that
    // needs more is laid out no further: that many lines, the last ending in "...".
    static std::vector<TextLine> wrap(TTF_Font* font, const std::string& text, float maxWidth,
                                      std::size_t mostLines = 0);
    static float lineHeight(TTF_Font* font, const TextStyle& style);
    // The size of the painted block: lines, outline and shadow.
    static Size blockSize(TTF_Font* font, const std::vector<TextLine>& lines,
                          const TextStyle& style);
    // A new RGBA picture of `box` (its empty sides taken from the block); null when empty.
    static SDL_Surface* paint(TTF_Font* font, const std::vector<TextLine>& lines,
                              const TextStyle& style, const Size& box);
};

}  // namespace engine
