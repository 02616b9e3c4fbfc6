/*
 * Builds a list of frames and works out how long playing it takes. Frames enter through
 * addSpriteFrame, which drops nulls, so readers of the list need no null check and the duration
 * counts only frames that were kept. A file becomes one frame covering its whole texture.
 */
#include "engine/actions/Animation.h"

#include "engine/scene/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    return makeAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    auto* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        _frames.emplace_back(frame);
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) {
        addSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
    }
}

// 5 frames with a delay of 0.1 and 2 loops give 1; no frames, no delay or no loops give 0.
float Animation::getDuration() const {
    return _delayPerUnit * static_cast<float>(_frames.size()) * static_cast<float>(_loops);
}

}  // namespace engine
