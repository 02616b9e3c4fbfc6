// TextureCache: pictures by name, decoded once and shared. Names resolve through FileUtils, so
// search paths and the game's cipher apply; a missing or broken picture gives nullptr and one
// log line naming the file.
//
//     auto* cache = engine::TextureCache::getInstance();
//     engine::Texture2D* board = cache->addImage("ingame/board.png");
//     cache->removeTextureForKey("ingame/board.png");  // sprites that use it keep it alive
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache* getInstance();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture of `path`, loading it on first use; nullptr when it cannot be read.
    Texture2D* addImage(const std::string& path);
    // Keeps a texture made elsewhere (a rendered text, a download) under `key`.
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

  private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace engine
