/*
 * A new touch has all three positions equal; each move shifts the current one into the previous.
 */
#include "engine/core/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = makeAutoreleased<Touch>();
    touch->_id = id;
    touch->_location = touch->_previous = touch->_start = location;
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

}  // namespace engine
