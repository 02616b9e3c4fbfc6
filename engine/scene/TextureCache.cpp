#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    std::string key = keyFor(path);
    if (auto it = _textures.find(key); it != _textures.end()) {
        return it->second.get();
    }
    Data bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        log("TextureCache: no picture %s", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImageData(bytes, path);
    if (texture) {
        _textures[key] = texture;
    }
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture) {
        _textures[keyFor(key)] = texture;
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    _textures.erase(keyFor(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(_textures,
                  [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

}  // namespace engine
