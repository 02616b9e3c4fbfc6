// SkeletonPose: one skeleton's bones and slots at a moment: the setup pose with animations
// applied over it, and each bone's transform into the skeleton's space (y up). Pure maths, so
// poses can be checked without drawing anything.
//
//     engine::SkeletonPose pose(data);
//     pose.setToSetup();
//     pose.apply(*data->findAnimation("animation"), 0.25f);
//     pose.updateWorld();
//     engine::Vec2 hand = pose.boneWorldPosition(data->findBone("hand"));
#pragma once

#include <memory>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/scene/SkeletonData.h"

namespace engine {

class SkeletonPose {
  public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        AffineTransform world;  // bone space to skeleton space
    };
    struct Slot {
        Color4F color;
        const RegionAttachment* attachment = nullptr;
    };

    explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }
    void setToSetup();
    // Sets every property the animation keys to its value at `time` (seconds from its start).
    void apply(const SkeletonAnimation& animation, float time);
    // Composes the bones' transforms from the root down; call after the bones changed.
    void updateWorld();

    const std::vector<Bone>& bones() const { return _bones; }
    const std::vector<Slot>& slots() const { return _slots; }
    Vec2 boneWorldPosition(int bone) const;
    // Maps the attachment's own quad (centred, width × height) into skeleton space.
    AffineTransform attachmentTransform(int slot) const;

  private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
};

}  // namespace engine
