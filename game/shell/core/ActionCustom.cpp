#include "game/shell/core/ActionCustom.h"

#include <algorithm>

ActionCustom* ActionCustom::create(float duration, const Callback& callback) {
    auto* action = engine::makeAutoreleased<ActionCustom>();
    action->initWithDuration(duration, callback);
    return action;
}

bool ActionCustom::initWithDuration(float duration, const Callback& callback) {
    _callback = callback;
    return ActionInterval::initWithDuration(std::max(duration, 0.0f));
}

void ActionCustom::update(float t) {
    if (_target && _callback) {
        // A copy: the callback may stop this action and so release what it holds.
        Callback callback = _callback;
        callback(t, getDuration());
    }
}
