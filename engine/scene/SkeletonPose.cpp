/*
 * Keeps the changing state of one skeleton on top of shared, constant SkeletonData. setToSetup()
 * and apply() write each bone's values relative to its parent, and updateWorld() combines them
 * into transforms for the whole skeleton. boneWorldPosition() and attachmentTransform() read the
 * bone transforms of the last updateWorld(), so call it after changing bones.
 */
#include "engine/scene/SkeletonPose.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kRadians = 3.14159265358979f / 180.0f;

// Scale, then a counter-clockwise turn, then a move: how bones and attachments sit in their
// parent.
AffineTransform local(float x, float y, float degrees, float scaleX, float scaleY) {
    float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    AffineTransform t;
    // (a, b) is where the x axis ends up and (c, d) the y axis: 90 degrees with scales 2 and 1
    // gives about (0, 2) and (-1, 0).
    t.a = c * scaleX;
    t.b = s * scaleX;
    t.c = -s * scaleY;
    t.d = c * scaleY;
    t.tx = x;
    t.ty = y;
    return t;
}

}  // namespace

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // Both lists get their full size first because setToSetup() writes by index.
    _bones.resize(_data->bones().size());
    _slots.resize(_data->slots().size());
    setToSetup();
    updateWorld();
}

void SkeletonPose::setToSetup() {
    const auto& bones = _data->bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = bones[i];
        // Carries the old world transform over; it is out of date until updateWorld() runs.
        _bones[i] = Bone{b.x, b.y, b.rotation, b.scaleX, b.scaleY, _bones[i].world};
    }
    const auto& slots = _data->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        _slots[i].color = slots[i].color;
        _slots[i].attachment =
            slots[i].attachment.empty()
                ? nullptr
                : _data->findAttachment(static_cast<int>(i), slots[i].attachment);
    }
}

void SkeletonPose::apply(const SkeletonAnimation& animation, float time) {
    const auto& setup = _data->bones();
    // Starts from the setup values, not the current ones, so repeated calls do not add up: setup
    // rotation 30 and key 15 give 45 each time. Properties without a timeline keep what they had.
    // Targets are unchecked indexes, so the animation must fit this skeleton's data.
    for (const Timeline& line : animation.timelines) {
        auto v = line.sample(time);
        auto target = static_cast<std::size_t>(line.target);
        switch (line.kind) {
            // Bone keys are offsets from the setup pose (scales are factors of it), so one
            // animation fits every skeleton drawn from the same bones.
            case Timeline::Kind::Rotate:
                _bones[target].rotation = setup[target].rotation + v[0];
                break;
            case Timeline::Kind::Translate:
                _bones[target].x = setup[target].x + v[0];
                _bones[target].y = setup[target].y + v[1];
                break;
            case Timeline::Kind::Scale:
                _bones[target].scaleX = setup[target].scaleX * v[0];
                _bones[target].scaleY = setup[target].scaleY * v[1];
                break;
            case Timeline::Kind::Color:
                _slots[target].color = Color4F(v[0], v[1], v[2], v[3]);
                break;
        }
    }
}

void SkeletonPose::updateWorld() {
    const auto& bones = _data->bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone& b = _bones[i];
        // A child at x 5 under a root at x 10 turned by 90 degrees lands at (10, 5), as the
        // parent's x axis points up.
        AffineTransform own = local(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        // Parents come before their children, so the parent's world is already up to date.
        b.world = bones[i].parent < 0
                      ? own
                      : AffineTransform::concat(
                            own, _bones[static_cast<std::size_t>(bones[i].parent)].world);
    }
}

Vec2 SkeletonPose::boneWorldPosition(int bone) const {
    // at() throws std::out_of_range for a bad index, including the -1 of findBone(), which the
    // cast makes huge.
    return _bones.at(static_cast<std::size_t>(bone)).world.apply(Vec2());
}

AffineTransform SkeletonPose::attachmentTransform(int slot) const {
    const Slot& s = _slots.at(static_cast<std::size_t>(slot));
    if (!s.attachment) {
        return AffineTransform::identity();
    }
    const RegionAttachment& a = *s.attachment;
    const Bone& bone =
        _bones[static_cast<std::size_t>(_data->slots()[static_cast<std::size_t>(slot)].bone)];
    // Applies the attachment's own placement first, then its bone's. The attachment's width and
    // height are not part of the result.
    return AffineTransform::concat(local(a.x, a.y, a.rotation, a.scaleX, a.scaleY), bone.world);
}

}  // namespace engine
