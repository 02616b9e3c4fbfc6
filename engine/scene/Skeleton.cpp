/*
 * Plays skeletal animations by moving one child sprite for each slot. load() parses the data and
 * atlas, then makes the pose and the sprites. update() advances the tracks' times, and pose()
 * rebuilds the pose from the setup state, applies the tracks and hands the result to showSlots().
 * Slot sprites, pose slots and data slots share one index, so their order must stay the same. If
 * loading fails there is no pose, and updating or posing does nothing.
 */
#include "engine/scene/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// Degrees in one radian.
constexpr float kDegrees = 180.0f / 3.14159265358979f;

// Keeps the trailing slash so that a page name can be appended directly; a path without a slash
// gives no folder.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Clamps before scaling, so values outside 0 to 1 cannot wrap around in the byte; 0.5 becomes 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Sets a child's position, turn, scale and skew so that its transform is `t` with its anchor
// at the centre: the node's turn-after-scale-and-skew form, with the skew kept on x alone.
void placeNode(Node& node, const AffineTransform& t) {
    float scaleX = std::hypot(t.a, t.b);
    float cr = 1, sr = 0;
    // An x axis shrunk to nothing has no direction, so the turn stays 0 instead of dividing by
    // zero.
    if (scaleX > 1e-6f) {
        cr = t.a / scaleX;
        sr = -t.b / scaleX;
    }
    // The y axis is split along and across the turned x axis: the part across is the scale, the
    // part along gives the skew. A mirrored transform shows up as a negative scaleY, since scaleX
    // comes from a length. For a = 0, b = 2, c = -2, d = 0 this gives scales of 2, no skew and a
    // rotation of -90.
    float scaleY = sr * t.c + cr * t.d;
    float tanX = std::fabs(scaleY) > 1e-6f ? (cr * t.c - sr * t.d) / scaleY : 0.0f;
    node.setPosition(Vec2(t.tx, t.ty));
    node.setRotation(std::atan2(sr, cr) * kDegrees);
    node.setScale(scaleX, scaleY);
    node.setSkewX(std::atan(tanX) * kDegrees);
}

}  // namespace

// The node is returned even when loading failed; it then has no slot sprites.
Skeleton* Skeleton::create(const std::string& jsonFile, const std::string& atlasFile) {
    auto* skeleton = makeAutoreleased<Skeleton>();
    if (skeleton->load(jsonFile, atlasFile)) {
        skeleton->pose();
    }
    return skeleton;
}

bool Skeleton::init() {
    if (!Node::init()) {
        return false;
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Skeleton::load(const std::string& jsonFile, const std::string& atlasFile) {
    FrameNotes::Timer loading(Director::getInstance()->frameNotes(), "skeleton", jsonFile);
    auto* files = FileUtils::getInstance();
    std::string json = files->getStringFromFile(jsonFile);
    std::string atlasText = files->getStringFromFile(atlasFile);
    if (json.empty() || atlasText.empty()) {
        log("Error 'Skeleton': cannot read %s", (json.empty() ? jsonFile : atlasFile).c_str());
        return false;
    }
    std::string error;
    auto data = SkeletonData::parse(json, &error);
    if (!data) {
        log("Error 'Skeleton': %s: %s", jsonFile.c_str(), error.c_str());
        return false;
    }
    auto atlas = SkeletonAtlas::parse(atlasText, &error);
    if (!atlas) {
        log("Error 'Skeleton': %s: %s", atlasFile.c_str(), error.c_str());
        return false;
    }
    // Both files have parsed by now, so a failed load leaves the members as they were.
    _data = std::move(data);
    _atlas = std::move(atlas);
    for (const auto& page : _atlas->pages()) {
        // A missing page picture is logged by the cache; its regions then draw nothing.
        _pages.emplace_back(TextureCache::getInstance()->addImage(folderOf(atlasFile) + page.name));
    }
    _pose.emplace(_data);
    setContentSize(Size(_data->width(), _data->height()));
    for (std::size_t i = 0; i < _data->slots().size(); ++i) {
        auto* sprite = Sprite::create();
        sprite->setName(_data->slots()[i].name);
        // The slot's index is its z-order, so later slots are drawn over earlier ones.
        addChild(sprite, static_cast<int>(i));
        _slotSprites.push_back(sprite);
    }
    return true;
}

bool Skeleton::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimation* animation = _data ? _data->findAnimation(name) : nullptr;
    if (!animation) {
        log("Error 'Skeleton': no animation \"%s\"", name.c_str());
        return false;
    }
    // Setting a track again restarts it from time 0, while an unknown name, handled above, leaves
    // the track as it was.
    _tracks[track] = Track{animation, 0, loop};
    pose();
    return true;
}

void Skeleton::clearTrack(int track) {
    _tracks.erase(track);
    // Posed at once, because update() returns early when no track is left and the old pose would
    // stay on screen.
    pose();
}

void Skeleton::clearTracks() {
    _tracks.clear();
    pose();
}

void Skeleton::setToSetupPose() {
    clearTracks();
}

void Skeleton::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Skeleton::update(float dt) {
    if (!_pose || _tracks.empty()) {
        return;
    }
    for (auto& [index, track] : _tracks) {
        // Time moves on in every step, even in those that do not pose, so a low pose rate does not
        // slow the animation.
        track.time += dt * _timeScale;
    }
    if (_poseRate > 0) {
        // A little slack, so that steps of exactly half the interval pose every second one.
        const float interval = 1 / _poseRate;
        _sincePose += dt;
        if (_sincePose < interval * 0.999f) {
            return;
        }
        // What is left over counts towards the next pose, which keeps the average rate; the slack
        // can make it slightly negative, hence the floor at 0.
        _sincePose = std::max(0.0f, _sincePose - interval);
    }
    pose();
}

double Skeleton::quietUpdateSeconds() const {
    if (!_pose || _tracks.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    // With a pose rate only the steps that pose show anything.
    return _poseRate > 0 ? std::max(0.0f, 0.999f / _poseRate - _sincePose) : 0.0;
}

void Skeleton::pose() {
    if (!_pose) {
        return;
    }
    // Starting from the setup pose keeps anything from the previous pose or a cleared track from
    // lingering.
    _pose->setToSetup();
    for (const auto& [index, track] : _tracks) {
        float duration = track.animation->duration;
        float time = track.time;
        if (track.loop && duration > 0) {
            // Wraps into the animation's length: with a duration of 1, 2.5 becomes 0.5 and -0.3
            // becomes 0.7. A track that does not loop passes its time on unchanged, even past the
            // end.
            time = std::fmod(time, duration);
            if (time < 0) {
                time += duration;  // a negative time scale plays backwards
            }
        }
        _pose->apply(*track.animation, time);
    }
    // World transforms come after all tracks are applied and before showSlots(), which reads them
    // to place the sprites.
    _pose->updateWorld();
    showSlots();
    markDirty();
}

// Frames are cached by region name, so attachments naming the same region share one. The result is
// null when the region or its page picture is missing.
SpriteFrame* Skeleton::frameFor(const RegionAttachment& attachment) {
    auto cached = _frames.find(attachment.region);
    if (cached != _frames.end()) {
        return cached->second.get();
    }
    SpriteFrame* frame = nullptr;
    const AtlasRegion* region = _atlas->findRegion(attachment.region);
    if (!region) {
        log("Error 'Skeleton': no atlas region \"%s\"", attachment.region.c_str());
    } else if (Texture2D* page = _pages[static_cast<std::size_t>(region->page)].get()) {
        // The atlas gives the trimmed part's lower-left corner in the original picture; frames
        // want its centre's distance from the original's centre.
        Vec2 offset(region->offset.x + region->size.width / 2 - region->original.width / 2,
                    region->offset.y + region->size.height / 2 - region->original.height / 2);
        // In the offset above, a 40 wide part starting 10 into a 100 wide original gives 10 + 20 -
        // 50 = -20, so its centre lies 20 left of the middle.
        frame = SpriteFrame::createWithTexture(page, Rect(region->xy, region->size),
                                               region->rotated, offset, region->original);
    }
    _frames[attachment.region] = frame;  // a miss is remembered too: one log line per region
    return frame;
}

// Writes frame, transform, colour and visibility to the sprites on every pose, so changes made to
// them from outside last until the next one at most. A slot without an attachment or frame is just
// hidden.
void Skeleton::showSlots() {
    const auto& slots = _pose->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Sprite* sprite = _slotSprites[i];
        const RegionAttachment* attachment = slots[i].attachment;
        SpriteFrame* frame = attachment ? frameFor(*attachment) : nullptr;
        if (!frame) {
            sprite->setVisible(false);
            continue;
        }
        if (!sprite->isFrameDisplayed(frame)) {
            sprite->setSpriteFrame(frame);
        }
        // The picture is stretched from its original size to the size the attachment asks for
        // (its own size when the attachment names none).
        const Size& original = frame->getOriginalSize();
        float width = attachment->width > 0 ? attachment->width : original.width;
        float height = attachment->height > 0 ? attachment->height : original.height;
        AffineTransform fit;
        // A 100 wide original asked to be 50 wide gets 0.5; an original without width gets 0
        // rather than a division by zero.
        fit.a = original.width > 0 ? width / original.width : 0;
        fit.d = original.height > 0 ? height / original.height : 0;
        placeNode(*sprite,
                  AffineTransform::concat(fit, _pose->attachmentTransform(static_cast<int>(i))));
        const Color4F& c = slots[i].color;
        sprite->setColor(Color3B(toByte(c.r), toByte(c.g), toByte(c.b)));
        sprite->setOpacity(toByte(c.a));
        // Undoes the hiding from an earlier pose in which the slot was empty.
        sprite->setVisible(true);
    }
}

// Gives the position as of the last pose. An unknown bone gives the zero vector, which cannot be
// told from a bone that sits there.
Vec2 Skeleton::getBoneWorldPosition(const std::string& bone) const {
    int index = _data ? _data->findBone(bone) : -1;
    return index < 0 ? Vec2() : _pose->boneWorldPosition(index);
}

Sprite* Skeleton::getSlotSprite(const std::string& slot) const {
    int index = _data ? _data->findSlot(slot) : -1;
    // The sprites were added in slot order, so the slot's index finds its sprite; an unknown name
    // gives null.
    return index < 0 ? nullptr : _slotSprites[static_cast<std::size_t>(index)];
}

}  // namespace engine
