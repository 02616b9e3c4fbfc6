// Skeleton: a node that shows a skeleton (SkeletonData) with its pictures from a text atlas,
// one sprite per slot, and plays animations on numbered tracks. Higher tracks are applied over
// lower ones; a looping track wraps at the animation's duration, a single one holds its last
// pose. A file that cannot be read leaves the node empty, with a log line.
//
//     auto* hero = engine::Skeleton::create("ani/stick.json", "ani/stick.atlas");
//     hero->setAnimation(1, "animation", true);
//     hero->setTimeScale(0.75f);
//     hero->setPoseRate(30);  // a slow idle loop needs no more
//     home->addChild(hero);
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/SkeletonAtlas.h"
#include "engine/scene/SkeletonData.h"
#include "engine/scene/SkeletonPose.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class Skeleton : public Node {
  public:
    // Both files are read through FileUtils; the atlas's page pictures are looked up beside it.
    static Skeleton* create(const std::string& jsonFile, const std::string& atlasFile);
    bool init() override;

    // False (with a log line) when the file was unreadable or no such animation exists.
    bool setAnimation(int track, const std::string& name, bool loop);
    void clearTrack(int track);
    void clearTracks();
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }
    // At most this many new poses a second (0: one every frame). A slow loop whose parts move
    // about half a pixel a frame looks the same posed every other frame: each pose shown is the
    // one of its moment, held a frame longer, and the screen changes half as often.
    void setPoseRate(float posesPerSecond) { _poseRate = posesPerSecond; }
    // Drops every track's effect: back to the pose the file sets up.
    void setToSetupPose();

    bool isLoaded() const { return _pose.has_value(); }
    const SkeletonData* getData() const { return _data.get(); }
    // A bone's origin in this node's space; the node's own origin when there is no such bone.
    Vec2 getBoneWorldPosition(const std::string& bone) const;
    // The sprite that draws a slot (hidden while the slot shows nothing); nullptr if none.
    Sprite* getSlotSprite(const std::string& slot) const;

    void onEnter() override;
    void update(float dt) override;
    double quietUpdateSeconds() const override;

  private:
    struct Track {
        const SkeletonAnimation* animation = nullptr;
        float time = 0;
        bool loop = false;
    };

    bool load(const std::string& jsonFile, const std::string& atlasFile);
    void pose();
    void showSlots();
    SpriteFrame* frameFor(const RegionAttachment& attachment);

    std::shared_ptr<const SkeletonData> _data;
    std::optional<SkeletonAtlas> _atlas;
    std::optional<SkeletonPose> _pose;
    std::vector<RefPtr<Texture2D>> _pages;
    std::map<std::string, RefPtr<SpriteFrame>> _frames;  // by region name
    std::vector<Sprite*> _slotSprites;                   // children, by slot
    std::map<int, Track> _tracks;
    float _timeScale = 1;
    float _poseRate = 0;
    float _sincePose = 0;  // seconds of play since the last pose, with a pose rate
};

}  // namespace engine
