// EngineTest: a fixture with a clean engine for every test: no renderer, the game's design
// resolution in a window of the same size, a running empty scene, a fixed random seed.
// Time passes only through advance(); touches are given in device units (800 wide, origin
// bottom left), as the input scripts give them.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Vec2.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace tessaro::testing {

class EngineTest : public ::testing::Test {
  protected:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 853;
    static constexpr float kDeviceToDesign = 480.0f / 800.0f;

    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return *engine::Director::getInstance(); }
    engine::Scene* scene() { return director().getRunningScene(); }
    void advance(float seconds) { director().advance(seconds); }
    void frames(int count) {
        director().advance(static_cast<float>(count) * engine::Director::kFrameStep);
    }

    // Device units to the window point the platform would report.
    engine::Vec2 deviceToWindow(const engine::Vec2& device) const;
    void touchDown(const engine::Vec2& device, int id = 0);
    void touchMove(const engine::Vec2& device, int id = 0);
    void touchUp(const engine::Vec2& device, int id = 0);
    void tap(const engine::Vec2& device, int id = 0);
    // Down, moves spread over `seconds` of frames, up.
    void drag(const engine::Vec2& from, const engine::Vec2& to, float seconds, int id = 0);
};

}  // namespace tessaro::testing
