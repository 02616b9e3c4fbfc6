// ActionCustom: a timed action that hands its progress to a callback on every step, for the
// count-ups that have no property of their own to animate (a number running up on a label).
//
//     label->runAction(ActionCustom::create(0.2f, [label, from, to](float t, float) {
//         label->setString(std::to_string(from + static_cast<int>((to - from) * t)));
//     }));
#pragma once

#include <functional>

#include "engine/actions/ActionInterval.h"

class ActionCustom : public engine::ActionInterval {
  public:
    // Progress t from 0 to 1, and the action's duration in seconds.
    using Callback = std::function<void(float t, float duration)>;

    static ActionCustom* create(float duration, const Callback& callback);
    bool initWithDuration(float duration, const Callback& callback);
    void update(float t) override;

  private:
    Callback _callback;
};
