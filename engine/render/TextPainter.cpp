/*
 * Turns a string into measured lines and then into an RGBA surface, with SDL_ttf supplying the
 * widths and glyphs. wrap stores a width with each line, and blockSize and paint rely on those
 * widths without measuring again, so the same font at the same size has to serve all three. Widths
 * are taken without an outline, and marginsOf adds the room for outline and shadow. paint changes
 * the font's outline setting while it works, so one font must not be used from two threads at
 * once.
 */
#include "engine/render/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    return static_cast<float>(w);
}

// Reads a letter's byte count off its first byte: 0xC3 gives 2, 0xE2 gives 3. A stray continuation
// byte gives 1, so a scan still moves on.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Breaks one paragraph greedily at blanks; a word wider than the line is cut between letters.
// Stops as soon as `out` holds more than `mostLines` lines.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, float maxWidth,
                   std::size_t mostLines, std::vector<TextLine>& out) {
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size() && out.size() <= mostLines) {
        std::size_t end = paragraph.find(' ', i);
        std::string word =
            paragraph.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? paragraph.size() : end + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(font, candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            out.push_back({line, measure(font, line)});
            line.clear();
        }
        // Handles a word too wide for a line of its own: at 10 per letter and a limit of 35,
        // "abcdefgh" gives "abc" and "def", while "gh" stays in hand so that the next word can
        // join it.
        while (measure(font, word) > maxWidth && out.size() <= mostLines) {
            std::size_t cut = 0;
            while (cut < word.size()) {
                std::size_t next = cut + utf8Length(static_cast<unsigned char>(word[cut]));
                // The first letter is taken whatever its width; otherwise a limit narrower than
                // one letter would cut nothing and the outer loop would never end.
                if (cut > 0 && measure(font, word.substr(0, next)) > maxWidth) {
                    break;
                }
                cut = next;
            }
            out.push_back({word.substr(0, cut), measure(font, word.substr(0, cut))});
            word = word.substr(cut);
        }
        line = word;
    }
    // Pushed even when empty, so a blank paragraph still takes up a line. After an early stop this
    // adds one more line, which wrap cuts off again.
    out.push_back({line, measure(font, line)});
}

// The line as it fits with "..." after it, letters taken off its end to make room.
void endWithEllipsis(TTF_Font* font, TextLine& line, float maxWidth) {
    std::string text = line.text;
    for (;;) {
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        const std::string shown = text + "...";
        // At the latest this ends with the dots alone, even if they are wider than the line.
        // Without a width limit no letter is taken off.
        if (text.empty() || maxWidth <= 0 || measure(font, shown) <= maxWidth) {
            line = {shown, measure(font, shown)};
            return;
        }
        text.pop_back();
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
            text.pop_back();
        }
    }
}

// Straight-alpha "over": text edges keep their colour on a transparent picture.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) {
            continue;
        }
        auto* srow = static_cast<std::uint8_t*>(src->pixels) + y * src->pitch;
        auto* drow = static_cast<std::uint8_t*>(dst->pixels) + ty * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) {
                continue;
            }
            std::uint8_t* s = srow + x * 4;
            std::uint8_t* d = drow + tx * 4;
            float sa = s[3] / 255.0f;
            // Skipping clear pixels also keeps oa above 0 for the division below.
            if (sa <= 0) {
                continue;
            }
            float da = d[3] / 255.0f;
            // For one channel, 255 at alpha 51 (0.2) over an opaque 100 gives (51 + 80) / 1 = 131.
            // Over a fully clear pixel the source keeps its colour and its own alpha.
            float oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                float value = (s[c] * sa + d[c] * da * (1 - sa)) / oa;
                d[c] = static_cast<std::uint8_t>(std::lround(value));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

// One layer of one line, in `color`, composited at (x, y).
void paintLayer(TTF_Font* font, const std::string& text, const Color4B& color, SDL_Surface* target,
                int x, int y) {
    if (text.empty() || color.a == 0) {
        return;
    }
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
    if (!glyphs) {
        return;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(glyphs);
    if (rgba) {
        compositeOver(target, rgba, x, y);
        SDL_FreeSurface(rgba);
    }
}

struct Margins {
    float left, right, top, bottom;
};

// Only the sides the shadow falls towards grow, and a positive height means up: outline 1 with an
// offset of (2, -2) gives left 1, right 3, top 1, bottom 3.
Margins marginsOf(const TextStyle& style) {
    auto outline = static_cast<float>(style.outlineWidth);
    float sx = style.shadow ? style.shadowOffset.width : 0;
    float sy = style.shadow ? style.shadowOffset.height : 0;
    return {outline + std::max(0.0f, -sx), outline + std::max(0.0f, sx),
            outline + std::max(0.0f, sy), outline + std::max(0.0f, -sy)};
}

}  // namespace

std::vector<TextLine> TextPainter::wrap(TTF_Font* font, const std::string& text, float maxWidth,
                                        std::size_t mostLines) {
    std::vector<TextLine> lines;
    const std::size_t limit = mostLines > 0 ? mostLines : lines.max_size() - 1;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Text with CR LF line ends would otherwise carry the CR into the width and the picture.
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        if (maxWidth > 0) {
            wrapParagraph(font, paragraph, maxWidth, limit, lines);
        } else {
            lines.push_back({paragraph, measure(font, paragraph)});
        }
        // One line too many is the sign that text is left over. With a limit of 2, the paragraphs
        // a, b and c pass here with 2 lines after b; c makes 3, and the result is "a" and "b...".
        if (lines.size() > limit) {
            lines.resize(limit);
            endWithEllipsis(font, lines.back(), maxWidth);
            return lines;
        }
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

float TextPainter::lineHeight(TTF_Font* font, const TextStyle& style) {
    return style.lineHeight > 0 ? style.lineHeight : static_cast<float>(TTF_FontLineSkip(font));
}

Size TextPainter::blockSize(TTF_Font* font, const std::vector<TextLine>& lines,
                            const TextStyle& style) {
    float widest = 0;
    for (const auto& line : lines) {
        widest = std::max(widest, line.width);
    }
    Margins m = marginsOf(style);
    float height = lineHeight(font, style) * static_cast<float>(lines.size());
    return Size(std::ceil(widest + m.left + m.right), std::ceil(height + m.top + m.bottom));
}

SDL_Surface* TextPainter::paint(TTF_Font* font, const std::vector<TextLine>& lines,
                                const TextStyle& style, const Size& box) {
    Size block = blockSize(font, lines, style);
    int width = static_cast<int>(std::ceil(box.width > 0 ? box.width : block.width));
    int height = static_cast<int>(std::ceil(box.height > 0 ? box.height : block.height));
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!target) {
        return nullptr;
    }
    SDL_FillRect(target, nullptr, 0);
    Margins m = marginsOf(style);
    float step = lineHeight(font, style);
    // Two lines of 20 with margins 1 and 3 make 44, so centred in a height of 100 they start at
    // 28. A block taller than the box gets a negative top when centred, and compositeOver drops
    // the rows outside.
    float blockHeight = step * static_cast<float>(lines.size()) + m.top + m.bottom;
    float top = style.vAlignment == 1   ? (static_cast<float>(height) - blockHeight) / 2
                : style.vAlignment == 2 ? static_cast<float>(height) - blockHeight
                                        : 0;
    int outline = style.outlineWidth;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        float span = line.width + m.left + m.right;
        float left = style.hAlignment == 1   ? (static_cast<float>(width) - span) / 2
                     : style.hAlignment == 2 ? static_cast<float>(width) - span
                                             : 0;
        int x = static_cast<int>(std::lround(left + m.left));
        int y = static_cast<int>(std::lround(top + m.top + step * static_cast<float>(i)));
        // Shadow under outline under fill; the outlined face is wider by the outline each side.
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
        if (style.shadow) {
            // Offsets count y upwards while surface rows run downwards, hence the minus: a height
            // of -2 moves the shadow 2 rows down.
            paintLayer(font, line.text, style.shadowColor, target,
                       x - outline + static_cast<int>(std::lround(style.shadowOffset.width)),
                       y - outline - static_cast<int>(std::lround(style.shadowOffset.height)));
        }
        if (outline > 0) {
            paintLayer(font, line.text, style.outlineColor, target, x - outline, y - outline);
            // Back to 0 before the fill; left on, it would thicken the fill and change what later
            // measurements with this font return.
            TTF_SetFontOutline(font, 0);
        }
        paintLayer(font, line.text, style.color, target, x, y);
    }
    return target;
}

}  // namespace engine
