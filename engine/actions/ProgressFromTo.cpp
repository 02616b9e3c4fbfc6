/*
 * Blends linearly between two stored percentages as t advances and writes the result to a
 * ProgressTimer; other targets are left alone.
 */
#include "engine/actions/ProgressFromTo.h"

#include <algorithm>

#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = makeAutoreleased<ProgressFromTo>();
    action->setDuration(std::max(duration, 0.0f));
    action->_from = fromPercentage;
    action->_to = toPercentage;
    return action;
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) {
        // From 100 to 0, t = 0.25 gives 75.
        timer->setPercentage(_from + (_to - _from) * t);
    }
}

}  // namespace engine
