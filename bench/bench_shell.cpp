// The shell's costs with the real content: the loading screen's preload step, start-up to a home
// screen that takes touches, and the frames of a covered screen change drawn offscreen. Pictures
// load once a process, so only the first benchmark (the preload) sees them cold, as a player's
// first start does; the others measure what is left with the pictures in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SurfaceWindowRenderer.h"
#include "game/libs/WSupport.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/screens/SplashScene.h"
#include "game/shell/startup/GameApplication.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::Director& director() {
    return *engine::Director::getInstance();
}

// A clean engine with an offscreen surface of the 9:16 frame, and a writable directory of its own.
void freshEngine(bool draw) {
    BaseScene::destroyInstance();
    engine::UserDefault::setInstance(nullptr);
    director().reset();
    director().setFrameSize(480, 853);
    director().setRenderer(draw ? std::make_unique<engine::OffscreenRenderer>() : nullptr);
}

bool homeTakesTouches() {
    return BaseScene::hasInstance() &&
           BaseScene::getInstance()->getCurrentType() == SCENE_TYPE_HOME &&
           !BaseScene::getInstance()->isChanging() && director().getEventDispatcher()->isEnabled();
}

void BM_SplashPreload(benchmark::State& state) {
    TempDir data;
    setenv("TESSARO_DATA_DIR", data.path().c_str(), 1);
    freshEngine(false);
    GameApplication game({});
    game.applicationDidFinishLaunching();
    for (auto _ : state) {
        SplashScene::preload();
    }
    BaseScene::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_SplashPreload)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartupToHome(benchmark::State& state) {
    TempDir data;
    setenv("TESSARO_DATA_DIR", data.path().c_str(), 1);
    for (auto _ : state) {
        freshEngine(false);
        GameApplication game({});
        game.applicationDidFinishLaunching();
        // Game time passes as fast as the frames run: the wall time left over is the work.
        while (!homeTakesTouches()) {
            director().advance(engine::Director::kFrameStep);
        }
    }
    BaseScene::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_StartupToHome)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every frame of a change from home to the mode choice and back, drawn offscreen; the counters
// give the median and the worst frame.
void BM_CoveredChangeFrames(benchmark::State& state) {
    TempDir data;
    setenv("TESSARO_DATA_DIR", data.path().c_str(), 1);
    freshEngine(true);
    GameApplication game({});
    game.applicationDidFinishLaunching();
    while (!homeTakesTouches()) {
        director().advance(engine::Director::kFrameStep);
    }
    std::vector<double> frames;
    SceneType next = SCENE_TYPE_CHOOSE;
    for (auto _ : state) {
        BaseScene::getInstance()->changeScene(next);
        next = next == SCENE_TYPE_CHOOSE ? SCENE_TYPE_HOME : SCENE_TYPE_CHOOSE;
        for (int i = 0; i < 66; ++i) {
            director().markDirty();
            const auto start = Clock::now();
            director().advance(engine::Director::kFrameStep);
            frames.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    state.counters["worst_frame_ms"] = frames.back();
    BaseScene::destroyInstance();
    director().setRenderer(nullptr);
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_CoveredChangeFrames)->Unit(benchmark::kMillisecond)->Iterations(6);

// Opening the help dialog with its pages not yet decoded (as after a game let them go): the
// frame that builds it.
void BM_OpenHelp(benchmark::State& state) {
    TempDir data;
    setenv("TESSARO_DATA_DIR", data.path().c_str(), 1);
    freshEngine(false);
    GameApplication game({});
    game.applicationDidFinishLaunching();
    while (!homeTakesTouches()) {
        director().advance(engine::Director::kFrameStep);
    }
    auto* host = TopLayer::getInstance();
    for (auto _ : state) {
        host->setVisibleBoxHelp(true, false);
        director().advance(engine::Director::kFrameStep);
        state.PauseTiming();
        host->setVisibleBoxHelp(false, false);
        director().advance(0.5f);
        WSupport::releaseLargeUnusedPictures();
        state.ResumeTiming();
    }
    BaseScene::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_OpenHelp)->Unit(benchmark::kMillisecond)->Iterations(5);

// Home at rest in the software window (SDL's dummy video driver): each frame the character sways
// and only its square is repainted. The second run waits 1/60 s between frames, as the game does:
// a core that slept meanwhile starts each frame with little of it in its caches, which costs
// several times what frames drawn back to back do. The character is posed every other frame, so
// half the frames draw nothing: the counter is the mean frame (what a second of rest costs, over
// 60), leaving out the slowest 5 %, where another process took the core.
void BM_HomeAtRestFrames(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    TempDir data;
    setenv("TESSARO_DATA_DIR", data.path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    freshEngine(false);
    engine::SdlWindow window;
    if (!window.open("bench", 480, 853)) {
        state.SkipWithError("no window");
        return;
    }
    auto renderer = std::make_unique<engine::SurfaceWindowRenderer>(std::move(window));
    if (!renderer->start()) {
        state.SkipWithError("no window surface");
        return;
    }
    director().setRenderer(std::move(renderer));
    GameApplication game({});
    game.applicationDidFinishLaunching();
    while (!homeTakesTouches()) {
        director().advance(engine::Director::kFrameStep);
    }
    for (int i = 0; i < 120; ++i) {
        director().advance(engine::Director::kFrameStep);  // the layers above and below settle
    }
    std::vector<double> frames;
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            if (paced) {
                state.PauseTiming();
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
                state.ResumeTiming();
            }
            const auto start = Clock::now();
            director().advance(engine::Director::kFrameStep);
            frames.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    frames.resize(frames.size() * 95 / 100);
    state.counters["mean_frame_us"] =
        std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
    BaseScene::destroyInstance();
    director().setRenderer(nullptr);
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_HomeAtRestFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
