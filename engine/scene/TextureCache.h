// TextureCache: pictures by name, decoded once and shared. Names resolve through FileUtils, so
// search paths and the game's cipher apply; a missing or broken picture gives nullptr and one
// log line naming the file.
//
//     auto* cache = engine::TextureCache::getInstance();
//     engine::Texture2D* board = cache->addImage("ingame/board.png");
//     cache->removeTextureForKey("ingame/board.png");  // sprites that use it keep it alive
//     cache->prefetch("bg/bg2.png");  // then cache->decodeAhead(0.004) on each frame before it
//                                     // shows; addImage takes it, finishing it if need be
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/StepwisePicture.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache* getInstance();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture of `path`, loading it on first use; nullptr when it cannot be read.
    Texture2D* addImage(const std::string& path);
    // Asks for `path` ahead of its first addImage, so that decodeAhead can spread its decoding
    // over the frames before it is shown; nothing when it is cached or asked for already.
    void prefetch(const std::string& path);
    // The same, but ahead of every picture asked for so far: one asked for already keeps what
    // it has decoded and is decoded next.
    void prefetchFirst(const std::string& path);
    // Decodes the pictures asked for ahead, in the order asked, for about `seconds`.
    void decodeAhead(double seconds);
    bool isPrefetching(const std::string& path) const;
    // Whether `path` was asked for ahead and is decoded whole, for addImage to take at no cost.
    bool isDecoded(const std::string& path) const;
    // Whether some picture asked for ahead is not decoded yet.
    bool isDecoding() const;
    // Lets go of the pictures asked for ahead that no addImage took, and names them as prefetch
    // was given them.
    std::vector<std::string> dropPrefetched();
    // The same for those `keep` does not pick.
    std::vector<std::string> dropPrefetched(const std::function<bool(const std::string&)>& keep);
    // The same for one picture.
    void dropPrefetched(const std::string& path);
    // Keeps a texture made elsewhere (a rendered text, a download) under `key`.
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    // Every texture, and every prefetched picture.
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

  private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    // Files `texture` under `key`, able to decode `path` again once its pixels were let go.
    Texture2D* keep(const std::string& key, Texture2D* texture, const std::string& path);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    struct Ahead {
        std::string key;
        std::string path;
        std::unique_ptr<StepwisePicture> picture;
    };
    std::vector<Ahead> _ahead;  // in the order asked for
    std::vector<Ahead>::iterator findAhead(const std::string& key);
};

}  // namespace engine
