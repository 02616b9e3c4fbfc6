/*
 * Shows the frame of an Animation that belongs to the current moment, changing the sprite only
 * when the index moves on. startWithTarget saves the sprite's frame, update picks by progress, and
 * stop can put the saved one back. A target that isn't a Sprite is left alone.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* action = makeAutoreleased<Animate>();
    action->_animation = animation;
    action->setDuration(animation ? animation->getDuration() : 0);
    return action;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = sprite ? sprite->getSpriteFrame() : nullptr;
    _shownIndex = -1;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite && _animation && _animation->getRestoreOriginalFrame() && _originalFrame) {
        sprite->setSpriteFrame(_originalFrame.get());
    }
    _originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite || !_animation || _animation->getFrames().empty()) {
        return;
    }
    const auto& frames = _animation->getFrames();
    auto count = static_cast<long>(frames.size());
    long units = count * static_cast<long>(std::max(1u, _animation->getLoops()));
    // Frame k shows from k·delay; a hair of slack keeps fixed steps from landing a frame late.
    auto unit = static_cast<long>(std::floor(t * static_cast<float>(units) + 1e-4f));
    // Three frames and two loops make 6 units: t = 0.5 gives unit 3, frame 0 of the second loop.
    // At t = 1 the clamp holds unit 5, frame 2, instead of wrapping to frame 0.
    auto index = static_cast<int>(std::clamp(unit, 0L, units - 1) % count);
    if (index != _shownIndex) {
        _shownIndex = index;
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)].get());
    }
}

double Animate::quietFrom(double elapsed) const {
    // With no frame shown yet, the next update will show one, so there is no quiet time.
    if (_shownIndex < 0 || !_animation || _animation->getFrames().empty() || _duration <= 0) {
        return 0;
    }
    const auto units =
        static_cast<double>(_animation->getFrames().size()) * std::max(1u, _animation->getLoops());
    const double unitLength = _duration / units;
    // The frame of the next unit shows from its start; the last one lasts to the end.
    const double shownUnit = std::floor(elapsed / unitLength + 1e-4);
    // With 6 units in 0.6 seconds and 0.25 elapsed, unit 2 is showing and the next starts at 0.3,
    // so 0.05 is left.
    return std::min((shownUnit + 1) * unitLength, static_cast<double>(_duration)) - elapsed;
}

}  // namespace engine
