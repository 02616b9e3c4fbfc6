/*
 * Sets the sprite's horizontal flip to the stored flag whatever the progress; a target that is not
 * a Sprite is left alone.
 */
#include "engine/actions/FlipX.h"

#include "engine/scene/Sprite.h"

namespace engine {

FlipX* FlipX::create(bool flipped) {
    auto* action = makeAutoreleased<FlipX>();
    action->_flipped = flipped;
    return action;
}

void FlipX::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
        sprite->setFlippedX(_flipped);
    }
}

}  // namespace engine
