/*
 * Chooses between the caller's own action and a fade or a pause of the same length. The choice is
 * made when the method is called, and the returned action is left for the caller to run.
 */
#include "game/play/ScreenMotion.h"

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

engine::FiniteTimeAction* ScreenMotion::arrive(engine::Node& node, const engine::Vec2& place,
                                               float seconds, engine::FiniteTimeAction* moving,
                                               std::uint8_t opacity) const {
    if (!_reduced) {
        return moving;
    }
    node.setPosition(place);
    // Place and opacity change during the call, before the returned fade runs, so the node waits
    // unseen through any delay put ahead of it.
    node.setOpacity(0);
    return engine::FadeTo::create(seconds, opacity);
}

engine::FiniteTimeAction* ScreenMotion::leave(float seconds,
                                              engine::FiniteTimeAction* moving) const {
    return _reduced ? engine::FadeOut::create(seconds) : moving;
}

engine::FiniteTimeAction* ScreenMotion::only(float seconds,
                                             engine::FiniteTimeAction* moving) const {
    // The pause keeps the steps after it in a sequence on time.
    return _reduced ? engine::DelayTime::create(seconds) : moving;
}

engine::FiniteTimeAction* ScreenMotion::fadeInTo(engine::Node& node, float scale,
                                                 float seconds) const {
    if (_reduced) {
        node.setScale(scale);
        return engine::FadeIn::create(seconds);
    }
    return engine::Spawn::create(
        {engine::FadeIn::create(seconds), engine::ScaleTo::create(seconds, scale)});
}
