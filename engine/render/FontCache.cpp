/*
 * Opens each font once and keeps it until purge(). TrueType faces are stored per file and size
 * over one shared copy of the file's bytes, bitmap fonts per file. A lookup stores its result even
 * when loading failed, so a null entry answers later calls.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include "engine/base/Log.h"

namespace engine {

FontCache* FontCache::getInstance() {
    static FontCache* cache = new FontCache();
    return cache;
}

TTF_Font* FontCache::trueType(const std::string& fontFile, int pointSize) {
    auto key = std::make_pair(fontFile, pointSize);
    if (auto it = _faces.find(key); it != _faces.end()) {
        return it->second.font;
    }
    // The entry exists before anything can fail, so each early return below leaves a null font
    // behind for the next call to find.
    Face& face = _faces[key];
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("FontCache: no TrueType support: %s", TTF_GetError());
        return nullptr;
    }
    auto& bytes = _fontFiles[fontFile];
    if (!bytes) {
        bytes = std::make_shared<const Data>(FileUtils::getInstance()->getDataFromFile(fontFile));
    }
    if (bytes->empty()) {
        log("FontCache: no font %s", fontFile.c_str());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 makes SDL2_ttf close the stream along with the font.
    face.font = stream ? TTF_OpenFontRW(stream, 1, pointSize) : nullptr;
    face.bytes = bytes;
    if (!face.font) {
        log("FontCache: %s is not a font we can read: %s", fontFile.c_str(), TTF_GetError());
    }
    return face.font;
}

std::shared_ptr<const BitmapFont> FontCache::bitmapFont(const std::string& fntFile) {
    if (auto it = _bitmapFonts.find(fntFile); it != _bitmapFonts.end()) {
        return it->second;
    }
    std::shared_ptr<const BitmapFont> font = BitmapFont::load(fntFile);
    _bitmapFonts[fntFile] = font;
    return font;
}

void FontCache::purge() {
    // Faces are closed before the maps let go of the bytes they read from.
    for (auto& [key, face] : _faces) {
        if (face.font) {
            TTF_CloseFont(face.font);
        }
    }
    _faces.clear();
    _fontFiles.clear();
    _bitmapFonts.clear();
}

}  // namespace engine
