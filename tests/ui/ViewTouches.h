// Touches at design points for the view tests, one frame apart as a finger's moves arrive.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace tessaro::testing {

inline void designTouch(engine::EventTouch::Code code, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchAtDesignPoint(code, 0, at);
}

// Down at `from`, `steps` moves one frame apart to `to`, up; then one more frame.
inline void designDrag(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    auto* director = engine::Director::getInstance();
    designTouch(engine::EventTouch::Code::Began, from);
    for (int i = 1; i <= steps; ++i) {
        director->advance(engine::Director::kFrameStep);
        designTouch(engine::EventTouch::Code::Moved,
                    from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    designTouch(engine::EventTouch::Code::Ended, to);
    director->advance(engine::Director::kFrameStep);
}

}  // namespace tessaro::testing
