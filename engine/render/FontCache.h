// FontCache: fonts by file, loaded once through FileUtils: TrueType faces per size (SDL2_ttf)
// and bitmap font descriptions. A file that cannot be read is logged the first time and then
// answered with nullptr without trying again.
//
//     TTF_Font* face = engine::FontCache::getInstance()->trueType("font/title.ttf", 40);
//     auto digits = engine::FontCache::getInstance()->bitmapFont("number/font_1.fnt");
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
  public:
    static FontCache* getInstance();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* trueType(const std::string& fontFile, int pointSize);
    std::shared_ptr<const BitmapFont> bitmapFont(const std::string& fntFile);
    // Forgets every font (and every remembered failure); labels keep what they hold.
    void purge();

  private:
    struct Face {
        std::shared_ptr<const Data> bytes;  // SDL2_ttf reads the file's bytes while it lives
        TTF_Font* font = nullptr;
    };
    FontCache() = default;

    std::map<std::pair<std::string, int>, Face> _faces;
    std::map<std::string, std::shared_ptr<const Data>> _fontFiles;
    std::map<std::string, std::shared_ptr<const BitmapFont>> _bitmapFonts;
};

}  // namespace engine
