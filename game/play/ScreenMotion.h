// ScreenMotion: how the game screen's own pieces (the buttons, the start banner, the quest
// intro, the quest icons, the praise words, the shuffle notice, the result dialog) come, go and
// grow. Normally they slide and spring as they always did; with the player's reduced motion
// they stand at their places and only fade, over the same seconds, so that everything that
// waits on them (a button taking touches, the next step of the game) comes at the same time.
//
//     ScreenMotion motion(comfort.reducedMotion());
//     button->runAction(Sequence::create({DelayTime::create(0.5f),
//         motion.arrive(*button, place, 0.3f, EaseExponentialOut::create(MoveTo::create(0.3f,
//         place)))}));
#pragma once

#include <cstdint>

#include "engine/base/Vec2.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

class ScreenMotion {
  public:
    explicit ScreenMotion(bool reduced = false) : _reduced(reduced) {}

    bool reduced() const { return _reduced; }

    // `node` comes to `place` by `moving`, an action that ends there. Reduced, the node stands
    // at `place` at once, unseen, and the action fades it in to `opacity` over `seconds`.
    engine::FiniteTimeAction* arrive(engine::Node& node, const engine::Vec2& place, float seconds,
                                     engine::FiniteTimeAction* moving,
                                     std::uint8_t opacity = 255) const;
    // `node` goes by `moving`; reduced, it fades out where it stands over `seconds`.
    engine::FiniteTimeAction* leave(float seconds, engine::FiniteTimeAction* moving) const;
    // `moving`, or reduced, `seconds` of standing still: a spring or a tilt that only decorates.
    engine::FiniteTimeAction* only(float seconds, engine::FiniteTimeAction* moving) const;
    // Fades `node` in while it grows or shrinks to `scale`; reduced, it has that scale at once
    // and only fades.
    engine::FiniteTimeAction* fadeInTo(engine::Node& node, float scale, float seconds) const;

  private:
    bool _reduced;
};
