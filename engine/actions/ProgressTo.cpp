/*
 * Fixes the end percentage at creation but reads the start from the timer each time the action
 * starts, so a rerun begins at the value shown then; the inherited update does the blending.
 */
#include "engine/actions/ProgressTo.h"

#include <algorithm>

#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = makeAutoreleased<ProgressTo>();
    action->setDuration(std::max(duration, 0.0f));
    action->_to = toPercentage;
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    _from = timer ? timer->getPercentage() : 0;
}

}  // namespace engine
