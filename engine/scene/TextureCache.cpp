/*
 * Keeps one shared texture per resolved file name and can decode pictures ahead in small slices of
 * time. A prefetch puts the file's bytes into _ahead as a StepwisePicture; decodeAhead, called
 * frame by frame, advances that queue from the front. addImage looks in _textures first, then
 * takes a queued picture and finishes it, and only then reads and decodes the file itself. Both
 * loading routes end in keep, which gives the texture its way back from the file.
 */
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// A picture of the cache is made again from its file, through the same search paths and cipher.
Texture2D::PixelSource fileSource(const std::string& path) {
    // The path is captured by value because the texture holds this function long after the
    // caller's string has gone. The file is read again on each call, so no encoded bytes stay in
    // memory.
    return [path]() -> SDL_Surface* {
        std::string error;
        SDL_Surface* decoded =
            Texture2D::decodeSurface(FileUtils::getInstance()->getDataFromFile(path), error);
        if (!decoded) {
            log("TextureCache: %s could not be decoded again: %s", path.c_str(), error.c_str());
        }
        return decoded;
    };
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // Names that resolve to the same file share one entry. A name with no file behind it, such as
    // the key of a rendered text, stands for itself.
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
    FrameNotes::Timer decoding(Director::getInstance()->frameNotes(), "picture", path);
    const auto ahead = findAhead(key);
    if (ahead != _ahead.end()) {
        // The picture is moved out before its entry is erased, since erasing would destroy it, and
        // it has to live until error() has been read below.
        std::unique_ptr<StepwisePicture> picture = std::move(ahead->picture);
        _ahead.erase(ahead);
        // takeSurface decodes whatever is left without a time limit. If the bytes were no picture
        // it gives null, which createWithSurface passes on as null.
        Texture2D* texture = Texture2D::createWithSurface(picture->takeSurface(), path);
        if (!texture) {
            log("Texture2D: %s is not a picture we can read: %s", path.c_str(),
                picture->error().c_str());
            return nullptr;
        }
        return keep(key, texture, path);
    }
    Data bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        log("TextureCache: no picture %s", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImageData(bytes, path);
    return texture ? keep(key, texture, path) : nullptr;
}

Texture2D* TextureCache::keep(const std::string& key, Texture2D* texture, const std::string& path) {
    // The source gets the path as asked for, not the key, so a later decoding resolves the name
    // afresh.
    texture->setPixelSource(fileSource(path));
    _textures[key] = texture;
    return texture;
}

void TextureCache::prefetch(const std::string& path) {
    if (path.empty()) {
        return;
    }
    std::string key = keyFor(path);
    // A second entry under the same key would decode the file twice, and findAhead would only ever
    // reach the first.
    if (_textures.count(key) != 0 || isPrefetching(path)) {
        return;
    }
    Data bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        return;  // addImage says so when the picture is asked for
    }
    _ahead.push_back({std::move(key), path, std::make_unique<StepwisePicture>(std::move(bytes))});
}

void TextureCache::prefetchFirst(const std::string& path) {
    prefetch(path);
    const auto asked = findAhead(keyFor(path));
    // The entry can be absent even after prefetch: the picture may be cached already, or its file
    // may have given no bytes.
    if (asked != _ahead.end()) {
        // Moves the one entry to the front and keeps the order of the others: A, B, C with C asked
        // for becomes C, A, B.
        std::rotate(_ahead.begin(), asked, std::next(asked));
    }
}

void TextureCache::decodeAhead(double seconds) {
    // With nothing left to decode, no timer is started for the frame.
    if (!isDecoding()) {
        return;
    }
    FrameNotes::Timer decoding(Director::getInstance()->frameNotes(), "decoding ahead", "");
    // The seconds become a point on the steady clock that all pictures of this call share: 0.004
    // ends the turn 4 ms from now.
    const auto deadline = StepwisePicture::Clock::now() +
                          std::chrono::duration_cast<StepwisePicture::Clock::duration>(
                              std::chrono::duration<double>(seconds));
    for (Ahead& ahead : _ahead) {
        // decodeUntil does at least one step even when its deadline has passed, so without this
        // check every unfinished picture behind would still take a step. A turn can therefore
        // overrun by about one step, or by a whole decode for a picture that cannot be read in
        // bands.
        if (StepwisePicture::Clock::now() >= deadline) {
            return;
        }
        ahead.picture->decodeUntil(deadline);
    }
}

std::vector<TextureCache::Ahead>::iterator TextureCache::findAhead(const std::string& key) {
    return std::find_if(_ahead.begin(), _ahead.end(),
                        [&key](const Ahead& picture) { return picture.key == key; });
}

bool TextureCache::isPrefetching(const std::string& path) const {
    const std::string key = keyFor(path);
    return std::any_of(_ahead.begin(), _ahead.end(),
                       [&key](const Ahead& picture) { return picture.key == key; });
}

// A picture whose decoding failed counts as done too; addImage then returns null for it without
// further decoding.
bool TextureCache::isDecoded(const std::string& path) const {
    const std::string key = keyFor(path);
    return std::any_of(_ahead.begin(), _ahead.end(), [&key](const Ahead& picture) {
        return picture.key == key && picture.picture->isDone();
    });
}

bool TextureCache::isDecoding() const {
    return std::any_of(_ahead.begin(), _ahead.end(),
                       [](const Ahead& picture) { return !picture.picture->isDone(); });
}

std::vector<std::string> TextureCache::dropPrefetched() {
    return dropPrefetched([](const std::string&) { return false; });
}

std::vector<std::string> TextureCache::dropPrefetched(
    const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> paths;
    // The path is copied out before its entry goes, and the entries that stay keep their decoding
    // order.
    std::erase_if(_ahead, [&](const Ahead& ahead) {
        if (keep(ahead.path)) {
            return false;
        }
        paths.push_back(ahead.path);
        return true;
    });
    return paths;
}

void TextureCache::dropPrefetched(const std::string& path) {
    const auto ahead = findAhead(keyFor(path));
    if (ahead != _ahead.end()) {
        _ahead.erase(ahead);
    }
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    // A null texture is ignored and leaves an entry already under that key in place; any other
    // replaces it.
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
    // Compares the texture and not the key, so one filed under several keys loses all of them.
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference, so nobody else holds the texture.
    std::erase_if(_textures,
                  [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    dropPrefetched();
}

}  // namespace engine
