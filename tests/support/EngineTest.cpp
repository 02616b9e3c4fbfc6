/*
 * Gives each test a freshly reset director with an empty running scene, and turns device points
 * into touch events sent straight to its dispatcher. The gestures interleave those events with
 * frames, so the scene runs between a press, its moves and its release.
 */
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace tessaro::testing {

void EngineTest::SetUp() {
    auto& d = director();
    d.reset();
    d.setRenderer(nullptr);
    d.setFrameSize(kDesignWidth, kDesignHeight);
    d.setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);
    d.runWithScene(engine::Scene::create());
    engine::setRandomSeed(1);
}

void EngineTest::TearDown() {
    director().reset();
    // Cleared after the reset, so objects pooled while the director is being reset are released
    // too.
    engine::AutoreleasePool::getInstance().clear();
}

engine::Vec2 EngineTest::deviceToWindow(const engine::Vec2& device) const {
    // Device x 400 becomes design x 240 before the director converts it to a window point.
    return engine::Director::getInstance()->convertToUI(device * kDeviceToDesign);
}

void EngineTest::touchDown(const engine::Vec2& device, int id) {
    director().getEventDispatcher()->dispatchTouchBegan(id, deviceToWindow(device));
}

void EngineTest::touchMove(const engine::Vec2& device, int id) {
    director().getEventDispatcher()->dispatchTouchMoved(id, deviceToWindow(device));
}

void EngineTest::touchUp(const engine::Vec2& device, int id) {
    director().getEventDispatcher()->dispatchTouchEnded(id, deviceToWindow(device));
}

void EngineTest::tap(const engine::Vec2& device, int id) {
    touchDown(device, id);
    frames(1);
    touchUp(device, id);
    frames(1);
}

void EngineTest::drag(const engine::Vec2& from, const engine::Vec2& to, float seconds, int id) {
    touchDown(from, id);
    // At least one step, so a zero duration still sends a move and never divides by zero.
    int steps = std::max(1, static_cast<int>(std::lround(seconds / engine::Director::kFrameStep)));
    for (int i = 1; i <= steps; ++i) {
        // With four steps t is 0.25, 0.5, 0.75 and 1, so the last move lands on the release point.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        frames(1);
        touchMove(from + (to - from) * t, id);
    }
    touchUp(to, id);
    frames(1);
}

}  // namespace tessaro::testing
