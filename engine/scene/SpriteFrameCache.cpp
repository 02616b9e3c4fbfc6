/*
 * Keeps sprite frames in a map by name, filled from sprite-sheet plists or one frame at a time.
 * The plist loaders obtain the text and a page texture, then meet in addFramesFromText, which
 * builds a frame per entry and records its names under the plist. That second map lets a whole
 * sheet be unloaded by its path. Clearing by use goes by reference counts: removeUnused drops a
 * frame only when its count is one and its texture's count is one too.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Plist.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash so that a file name can be appended directly: "fx/effects.plist" gives
// "fx/", and a bare name gives "".
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The page picture a plist names, looked up beside the plist; the plist's own name with
// ".png" when it names none.
std::string pagePictureOf(const std::string& plist, const PlistValue& root) {
    const PlistValue& metadata = root["metadata"];
    std::string page = metadata["realTextureFileName"].asString();
    if (page.empty()) {
        page = metadata["textureFileName"].asString();
    }
    if (page.empty()) {
        std::size_t dot = plist.find_last_of('.');
        // The plist's own path already carries its directory, so directoryOf is not applied here:
        // "fx/effects.plist" becomes "fx/effects.png". With no dot, substr takes the whole name
        // and ".png" is simply added.
        return plist.substr(0, dot) + ".png";
    }
    return directoryOf(plist) + page;
}

// One frame description of any of the packer's formats.
SpriteFrame* frameFrom(const PlistValue& entry, int format, Texture2D* texture) {
    // Format 0 spells each number out under its own key, and its frames are always made unturned.
    // The other formats pack points, sizes and rectangles into strings.
    if (format == 0) {
        Rect rect(static_cast<float>(entry["x"].asNumber()),
                  static_cast<float>(entry["y"].asNumber()),
                  static_cast<float>(entry["width"].asNumber()),
                  static_cast<float>(entry["height"].asNumber()));
        Vec2 offset(static_cast<float>(entry["offsetX"].asNumber()),
                    static_cast<float>(entry["offsetY"].asNumber()));
        Size original(static_cast<float>(entry["originalWidth"].asNumber()),
                      static_cast<float>(entry["originalHeight"].asNumber()));
        if (original.isEmpty()) {
            original = rect.size;
        }
        return SpriteFrame::createWithTexture(texture, rect, false, offset, original);
    }
    if (format == 3) {
        Size source = parsePlistSize(entry["spriteSourceSize"].asString());
        Rect rect = parsePlistRect(entry["textureRect"].asString());
        return SpriteFrame::createWithTexture(texture, rect, entry["textureRotated"].asBool(),
                                              parsePlistPoint(entry["spriteOffset"].asString()),
                                              source.isEmpty() ? rect.size : source);
    }
    // Every format other than 0 and 3 is read with these keys. An empty source size falls back to
    // the rectangle's own size, as in the branches above.
    Rect rect = parsePlistRect(entry["frame"].asString());
    Size source = parsePlistSize(entry["sourceSize"].asString());
    return SpriteFrame::createWithTexture(texture, rect, entry["rotated"].asBool(),
                                          parsePlistPoint(entry["offset"].asString()),
                                          source.isEmpty() ? rect.size : source);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Created on first use and never deleted, so the cached frames are not released by static
    // destruction at exit.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string text = FileUtils::getInstance()->getStringFromFile(plist);
    if (text.empty()) {
        log("SpriteFrameCache: no sprite sheet %s", plist.c_str());
        return false;
    }
    // The text is parsed here only to learn the page's name; addFramesFromText parses it again.
    // Loading the page before adding anything means a missing picture leaves both maps unchanged.
    std::string page = pagePictureOf(plist, parsePlist(text));
    Texture2D* texture = TextureCache::getInstance()->addImage(page);
    if (!texture) {
        log("SpriteFrameCache: sprite sheet %s has no picture %s", plist.c_str(), page.c_str());
        return false;
    }
    return addFramesFromText(plist, text, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: sprite sheet %s has no picture %s", plist.c_str(),
            textureFile.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string text = FileUtils::getInstance()->getStringFromFile(plist);
    if (text.empty() || !texture) {
        log("SpriteFrameCache: no sprite sheet %s", plist.c_str());
        return false;
    }
    return addFramesFromText(plist, text, texture);
}

bool SpriteFrameCache::addFramesFromText(const std::string& plist, const std::string& text,
                                         Texture2D* texture) {
    FrameNotes::Timer reading(Director::getInstance()->frameNotes(), "sheet", plist);
    PlistValue root = parsePlist(text);
    const PlistValue& frames = root["frames"];
    if (frames.kind() != PlistValue::Kind::Dict) {
        log("SpriteFrameCache: %s holds no frames", plist.c_str());
        return false;
    }
    int format = root["metadata"]["format"].asInt();
    // Created only after the frames dictionary was found, because isSpriteFramesWithFileLoaded
    // merely tests for this entry. A sheet loaded twice adds to the same set.
    auto& names = _framesOfFile[plist];
    for (const auto& [name, entry] : frames.dict()) {
        SpriteFrame* frame = frameFrom(entry, format, texture);
        // A name already cached is replaced, whichever sheet or caller added it; sprites holding
        // the old frame keep it.
        _frames[name] = frame;
        names.insert(name);
        // An alias is a further key to the same frame object, not a copy, and is recorded so that
        // unloading the plist drops it as well.
        for (const auto& alias : entry["aliases"].array()) {
            _frames[alias.asString()] = frame;
            names.insert(alias.asString());
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Stays true after the sheet's frames were dropped by name or by use; only
    // removeSpriteFramesFromFile and removeSpriteFrames erase the record.
    return _framesOfFile.contains(plist);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        _frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    // The pointer is borrowed: a caller that needs the frame beyond its removal from the cache
    // must hold its own reference.
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfFile.find(plist);
    if (it == _framesOfFile.end()) {
        return;
    }
    for (const auto& name : it->second) {
        _frames.erase(name);
    }
    _framesOfFile.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Looks at the frame's count alone, not its texture's, and leaves the names listed under their
    // plists.
    std::erase_if(_frames,
                  [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

namespace {

bool isLarge(const SpriteFrame& frame, std::size_t minimumBytes) {
    const Texture2D* texture = frame.getTexture();
    // Measures the whole texture, not the frame's rectangle: a 32×32 frame on a 1024×1024 page at
    // 4 bytes a pixel counts as 4 MB.
    return texture && texture->getPixelBytes() >= minimumBytes;
}

// One reference is the cache's own; a texture held once is held by this frame alone.
bool isHeldElsewhere(const SpriteFrame& frame) {
    // The texture must not be null, so callers test for it first. Two frames sharing a page give
    // its texture a count of at least two, which keeps both.
    return frame.getReferenceCount() != 1 || frame.getTexture()->getReferenceCount() != 1;
}

}  // namespace

std::vector<std::string> SpriteFrameCache::removeUnusedLargePictures(std::size_t minimumBytes) {
    return removeUnused([minimumBytes](const std::string&, const SpriteFrame& frame) {
        return isLarge(frame, minimumBytes);
    });
}

std::vector<std::string> SpriteFrameCache::removeUnusedPictures(
    const std::vector<std::string>& names) {
    return removeUnused([&names](const std::string& name, const SpriteFrame& frame) {
        return frame.getTexture() && std::find(names.begin(), names.end(), name) != names.end();
    });
}

std::vector<std::string> SpriteFrameCache::removeUnused(
    const std::function<bool(const std::string&, const SpriteFrame&)>& wanted) {
    std::vector<std::string> removed;
    std::erase_if(_frames, [&](const auto& entry) {
        const SpriteFrame& frame = *entry.second;
        // The order matters: `wanted` rejects frames without a texture before isHeldElsewhere
        // dereferences it.
        if (!wanted(entry.first, frame) || isHeldElsewhere(frame)) {
            return false;
        }
        // Copied before returning true, since the erase destroys the key.
        removed.push_back(entry.first);
        return true;
    });
    // Forgetting the names here means that a frame added later under one of them is not dropped
    // when the old plist is unloaded.
    for (auto& [plist, names] : _framesOfFile) {
        for (const std::string& name : removed) {
            names.erase(name);
        }
    }
    return removed;
}

std::vector<std::string> SpriteFrameCache::largePicturesInUse(std::size_t minimumBytes) const {
    std::vector<std::string> used;
    for (const auto& [name, frame] : _frames) {
        // The same two tests as removeUnusedLargePictures, with the second reversed.
        if (isLarge(*frame, minimumBytes) && isHeldElsewhere(*frame)) {
            used.push_back(name);
        }
    }
    return used;
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _framesOfFile.clear();
}

}  // namespace engine
