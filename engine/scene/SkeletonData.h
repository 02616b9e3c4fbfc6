// SkeletonData: a skeleton as authored (docs/skeleton.md): bones in a tree with their setup
// position, turn and scale; slots that hang a picture (an attachment) on a bone and draw in file
// order; and animations whose timelines move bones and tint slots over time. Read once, shared
// by every Skeleton node that shows it; a broken file gives nothing and a reason.
//
//     std::string error;
//     auto data = engine::SkeletonData::parse(json, &error);
//     if (data) { int head = data->findBone("head"); }
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // always an earlier bone
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct RegionAttachment {
    std::string name;
    std::string region;  // the atlas region it shows
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;  // the size it is drawn at, before its scale
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; "" for none
    Color4F color;
};

// One property of one bone or slot keyed over time.
struct Timeline {
    enum class Kind { Rotate, Translate, Scale, Color };
    enum class Curve { Linear, Stepped };
    struct Key {
        float time = 0;
        std::array<float, 4> values{};
        Curve curve = Curve::Linear;  // how the way to the next key goes
    };

    Kind kind = Kind::Rotate;
    int target = 0;         // the bone, or for colour the slot
    std::vector<Key> keys;  // in time order

    // The keyed values at `time`: held before the first key and after the last.
    std::array<float, 4> sample(float time) const;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<Timeline> timelines;
};

class SkeletonData {
  public:
    static std::shared_ptr<const SkeletonData> parse(std::string_view json, std::string* error);

    float width() const { return _width; }
    float height() const { return _height; }
    const std::vector<BoneData>& bones() const { return _bones; }
    const std::vector<SlotData>& slots() const { return _slots; }
    const std::vector<SkeletonAnimation>& animations() const { return _animations; }
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const SkeletonAnimation* findAnimation(const std::string& name) const;
    const RegionAttachment* findAttachment(int slot, const std::string& name) const;

  private:
    friend class SkeletonJsonReader;

    float _width = 0, _height = 0;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<std::map<std::string, RegionAttachment>> _attachments;  // per slot
    std::vector<SkeletonAnimation> _animations;
};

}  // namespace engine
