// The board's hot paths: the line-free fill, the groups of a step, and a whole move with its
// cascade resolved with time run as fast as the engine steps. The board draws with the built
// content (beside bin/, or TESSARO_ASSETS), as in play: its pieces, effects and particles.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelMatcher.h"
#include "game/shell/startup/AssetSearchPaths.h"

#include "bench/MissingContent.h"

namespace {

void freshEngine() {
    auto* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(nullptr);
    director->runWithScene(engine::Scene::create());
    engine::FileUtils::getInstance()->setSearchPaths(assetSearchPaths());
}

void BM_FillWithoutLines(benchmark::State& state) {
    freshEngine();
    const MissingContent missing;
    auto* board = JewelGame::create();
    board->retain();
    board->createMatrix(8, 10);
    engine::setRandomSeed(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(board->getRandomMatrix());
    }
    board->release();
    engine::AutoreleasePool::getInstance().clear();
    missing.failOnAny(state);
}
BENCHMARK(BM_FillWithoutLines);

void BM_SnapshotAndGroups(benchmark::State& state) {
    freshEngine();
    const MissingContent missing;
    auto* board = JewelGame::create();
    board->retain();
    board->createMatrix(8, 10);
    // Two lines in the bottom rows so the step has groups to find.
    for (int x = 0; x < 3; ++x) {
        board->_putItem(x, 0, JEWEL_RED);
        board->_putItem(x + 4, 1, JEWEL_BLUE);
    }
    const JewelMatcher matcher(8, 10);
    JewelGrid<int> claimed(8, 10);
    for (auto _ : state) {
        claimed.fill(0);
        benchmark::DoNotOptimize(matcher.findGroups(board->getStructMatrix(), claimed));
    }
    board->release();
    engine::AutoreleasePool::getInstance().clear();
    missing.failOnAny(state);
}
BENCHMARK(BM_SnapshotAndGroups);

// A swap that clears a row, whose refill lines up once more: two steps, then the board rests.
void BM_MoveWithTwoStepCascade(benchmark::State& state) {
    freshEngine();
    const MissingContent missing;
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        engine::setRandomSeed(3);
        auto* board = JewelGame::create();
        director->getRunningScene()->addChild(board);
        board->createMatrix(3, 3);
        const int layout[3][3] = {{6, 7, 6}, {5, 1, 5}, {1, 4, 1}};  // bottom row first
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                board->_putItem(x, y, layout[y][x]);
            }
        }
        board->queueRefillTypes({1, 1, 1, 2, 3, 2});
        bool settled = false;
        board->callbackAddMoved = [&settled] { settled = true; };
        board->callbackEndGameNormal = [&settled] { settled = true; };
        state.ResumeTiming();
        board->_swapTwoItem(Jewel_Main_Struct{1, 1}, Jewel_Main_Struct{1, 2}, true);
        board->_enableTouch(false);
        for (int frame = 0; frame < 600 && !settled; ++frame) {
            director->advance(engine::Director::kFrameStep);
        }
        state.PauseTiming();
        board->removeFromParent();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    missing.failOnAny(state);
}
BENCHMARK(BM_MoveWithTwoStepCascade)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FindMoves(benchmark::State& state) {
    freshEngine();
    const MissingContent missing;
    engine::setRandomSeed(11);
    auto* board = JewelGame::create();
    board->retain();
    board->createMatrix(8, 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(board->_findListItemsCanSwap());
    }
    board->release();
    engine::AutoreleasePool::getInstance().clear();
    missing.failOnAny(state);
}
BENCHMARK(BM_FindMoves);

// Ten specials of every kind left on the board fire, generation after generation, until the
// board reports that the clearance is over.
void BM_EndOfGameClearance(benchmark::State& state) {
    freshEngine();
    const MissingContent missing;
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        engine::setRandomSeed(5);
        auto* board = JewelGame::create();
        director->getRunningScene()->addChild(board);
        board->setGameConfig(CONFIG_CLEAR_SPECIAL, 1);
        board->createMatrix(8, 10);
        for (int i = 0; i < 10; ++i) {
            const int kind = i % 4 + 1;
            board->_putItem(i % 8, (i * 3) % 10, 1 + i % 7)->setUpToSpecial(0, kind);
        }
        bool over = false;
        board->callbackEndGameCheckQuest = [&over] { over = true; };
        state.ResumeTiming();
        board->sendAction(ACTION_END_SPECIAL);
        int frame = 0;
        for (; frame < 6000 && !over; ++frame) {
            director->advance(engine::Director::kFrameStep);
        }
        state.counters["game_seconds"] = static_cast<double>(frame) / 60;
        state.counters["finished"] = over ? 1 : 0;
        state.PauseTiming();
        board->removeFromParent();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    missing.failOnAny(state);
}
BENCHMARK(BM_EndOfGameClearance)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
