// BitmapFont: a BMFont text description (".fnt": info, common, page, char and kerning lines)
// with its page pictures, which are looked up beside the .fnt file.
//
//     auto font = engine::FontCache::getInstance()->bitmapFont("number/font_1.fnt");
//     if (font) { const engine::BitmapFont::Letter* seven = font->letter('7'); }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class BitmapFont {
  public:
    struct Letter {
        Rect rect;  // in the page picture, pixels from its top-left corner
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // nullptr (with a log line naming the file) when the description or a page is missing.
    static std::unique_ptr<BitmapFont> load(const std::string& fntFile);
    // Parses description text; pages are resolved relative to `fntFile`.
    static std::unique_ptr<BitmapFont> parse(const std::string& text, const std::string& fntFile);

    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    const Letter* letter(std::uint32_t codePoint) const;
    float kerning(std::uint32_t first, std::uint32_t second) const;
    Texture2D* page(int index) const;
    std::size_t pageCount() const { return _pages.size(); }

  private:
    float _lineHeight = 0;
    float _base = 0;
    std::vector<RefPtr<Texture2D>> _pages;
    std::unordered_map<std::uint32_t, Letter> _letters;
    std::unordered_map<std::uint64_t, float> _kerning;
};

}  // namespace engine
