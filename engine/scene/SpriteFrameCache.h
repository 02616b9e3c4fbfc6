// SpriteFrameCache: frames by name, from whole pictures and from sprite-sheet plists (the frame
// rectangle, offset, rotated flag and source size of each packed picture).
//
//     auto* frames = engine::SpriteFrameCache::getInstance();
//     frames->addSpriteFramesWithFile("fx/effects.plist");       // page named in the plist
//     auto* sprite = engine::Sprite::createWithSpriteFrameName("fx/blue_1.png");
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Reads the plist's frames; its page picture is the one the plist names, looked up beside
    // the plist. False (and a log line) when the plist or its picture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with a page picture given by name or as a texture.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when no frame has that name (no log: callers decide whether it is an error).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    // Drops the frames nothing else holds whose picture they alone keep and whose decoded pixels
    // take at least `minimumBytes`; returns their names. Their pictures are freed with them.
    std::vector<std::string> removeUnusedLargePictures(std::size_t minimumBytes);
    // Likewise for the frames named in `names` whatever their size: a screen's own pictures
    // once it is left.
    std::vector<std::string> removeUnusedPictures(const std::vector<std::string>& names);
    // The names of the frames of at least `minimumBytes` that removeUnusedLargePictures would
    // keep because something besides the cache holds them.
    std::vector<std::string> largePicturesInUse(std::size_t minimumBytes) const;
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

  private:
    SpriteFrameCache() = default;
    bool addFramesFromText(const std::string& plist, const std::string& text, Texture2D* texture);
    // Drops the frames that nothing else holds and `wanted` picks (by name and frame).
    std::vector<std::string> removeUnused(
        const std::function<bool(const std::string&, const SpriteFrame&)>& wanted);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    // Which frame names each plist added, so that the plist can be unloaded again.
    std::unordered_map<std::string, std::unordered_set<std::string>> _framesOfFile;
};

}  // namespace engine
