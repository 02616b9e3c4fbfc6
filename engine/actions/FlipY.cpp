/*
 * Sets the sprite's vertical flip to the stored flag whatever the progress; a target that is not a
 * Sprite is left alone.
 */
#include "engine/actions/FlipY.h"

#include "engine/scene/Sprite.h"

namespace engine {

FlipY* FlipY::create(bool flipped) {
    auto* action = makeAutoreleased<FlipY>();
    action->_flipped = flipped;
    return action;
}

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
        sprite->setFlippedY(_flipped);
    }
}

}  // namespace engine
