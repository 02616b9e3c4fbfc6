// The node pool under load: 10,000 sprites taken and given back, and a screen of 300 pooled
// nodes (buttons holding labels, and sprites) given back in one cleanObject.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WScene.h"
#include "game/libs/WSprite.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// All sprites are taken before the first goes back, so 10,000 are out at once. Giving each one
// back straight away could measure the same sprite over and over.
void BM_TakeAndGiveBackTenThousandSprites(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    director->reset();
    auto* pool = WPoolManager::getInstance();
    // Stocks the pool with as many sprites as one iteration takes, before the timing starts.
    pool->preload(WPoolManager::kSprite, 10000);
    std::vector<WSprite*> sprites(10000);
    for (auto _ : state) {
        for (auto& sprite : sprites) {
            sprite = WSprite::create("");
        }
        for (WSprite* sprite : sprites) {
            sprite->removeObject();
        }
        // No frame runs in this loop to empty the autorelease pool, so it is emptied by hand, and
        // that cost is part of the measured time.
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_TakeAndGiveBackTenThousandSprites)->Unit(benchmark::kMillisecond);

// A screen's worth: 100 buttons each holding a label, and 100 sprites.
WScene* buildScreen() {
    auto* screen = WScene::create();
    for (int i = 0; i < 100; ++i) {
        WButtonSprite* button = WButtonSprite::create("", "");
        button->addChild(WLabel::createWithTTF("7", kFont, 20));
        screen->addChild(button);
        screen->addChild(WSprite::create(""));
    }
    return screen;
}

void BM_CleanAScreenOfThreeHundredNodes(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    director->reset();
    // The loop hangs each screen on the running scene, so there must be one after the reset.
    director->runWithScene(engine::Scene::create());
    for (auto _ : state) {
        // Building and attaching the screen stay off the clock: only cleanObject is measured.
        state.PauseTiming();
        WScene* screen = buildScreen();
        director->getRunningScene()->addChild(screen);
        state.ResumeTiming();
        WPoolManager::getInstance()->cleanObject(screen, true, true);
        state.PauseTiming();
        // Emptied off the clock, so one iteration's leftovers neither count here nor pile up for
        // the next.
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    director->reset();
}
BENCHMARK(BM_CleanAScreenOfThreeHundredNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
