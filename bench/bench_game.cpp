// The game screen: a whole classic game played by the board's own move search to its end, with
// time advanced as fast as the machine goes (CPU per game and per move), and one frame of the
// time mode's screen, its panels all up, drawn offscreen at 480 x 853. Runs on the built content
// (TESSARO_ASSETS) and a store in a fresh folder. TESSARO_SHOT=path also saves that frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/libs/WDesign.h"
#include "game/play/GameScene.h"
#include "game/progress/DatabaseController.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherFileUtils.h"
#include "game/protection/CipherStore.h"
#include "game/shell/startup/AssetSearchPaths.h"

namespace {

// The engine, the content and a store of its own, as start-up sets them.
class GameBench {
  public:
    explicit GameBench(bool draw) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
        _data = mkdtemp(pattern.data()) ? std::filesystem::path(pattern)
                                        : std::filesystem::temp_directory_path();
        auto* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(480, 853);
        director->setDesignResolutionSize(480, 853, engine::ResolutionPolicy::ShowAll);
        // Without a renderer a benchmark pays for game logic only; the whole-game one asks for
        // that, the screen one for offscreen drawing.
        director->setRenderer(draw ? std::make_unique<engine::OffscreenRenderer>() : nullptr);
        AssetCipher::setKeyResources("plume.k4r");
        auto files = std::make_unique<protection::CipherFileUtils>();
        files->setWritablePath(_data.string() + "/");
        files->setSearchPaths(assetSearchPaths());
        engine::FileUtils::setInstance(std::move(files));
        engine::UserDefault::setInstance(
            std::make_unique<protection::CipherStore>((_data / "UserDefault.sqlite").string()));
        // The controller is one shared instance that may outlive a GameBench, so it reloads once
        // the new store is in place and does not carry over values from the previous one.
        DatabaseController::getInstance()->reload();
        WDesign::setDesignSize(engine::Size(480, 853));
        // The device size is the design size divided by 0.6: 800 x 0.6 is 480, and about 1421.7 x
        // 0.6 is 853. It belongs with the 0.6 scale that open puts on the game, so change both
        // together.
        WDesign::setDeviceSize(engine::Size(800, 853 / 0.6f));
        director->runWithScene(engine::Scene::create());
    }
    // Takes things down in the reverse direction: first the scene and the objects awaiting
    // release, then the store and file layer they may use, and the folder last. The error_code
    // form of remove_all reports a failure without throwing, which a destructor must not do.
    ~GameBench() {
        auto* director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(nullptr);
        engine::AutoreleasePool::getInstance().clear();
        engine::UserDefault::setInstance(nullptr);
        engine::FileUtils::setInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }
    GameScene* open(int mode) {
        // GameScene::scene takes no arguments, so mode and level are set in GameDefine before the
        // scene is made.
        GameDefine::getInstance()->setTypeGame(mode);
        GameDefine::getInstance()->setLevelGame(1);
        GameScene* game = GameScene::scene();
        engine::Director::getInstance()->getRunningScene()->addChild(game);
        game->setScale(0.6f);
        // The running scene holds the game; the caller gets a plain pointer and must not use it
        // after removing the game from its parent.
        return game;
    }

  private:
    std::filesystem::path _data;
};

// A finger's drag from one cell to its neighbour over a few frames.
void drag(const JewelGame& board, const JewelSwap& swap) {
    auto* director = engine::Director::getInstance();
    auto* touches = director->getEventDispatcher();
    // Cells are placed in the board's own space, so the point is converted to world space, which
    // takes in the scale set by open.
    const auto point = [&board](const Jewel_Main_Struct& cell) {
        return board.convertToWorldSpace(board._getPositionByXY(cell.x, cell.y));
    };
    const engine::Vec2 from = point(swap.from);
    const engine::Vec2 to = point(swap.to);
    touches->dispatchTouchAtDesignPoint(engine::EventTouch::Code::Began, 0, from);
    constexpr int kSteps = 4;
    // Each step runs a frame and then moves a quarter of the way: a drag from x = 100 to 140
    // reports 110, 120, 130 and 140.
    for (int i = 1; i <= kSteps; ++i) {
        director->advance(engine::Director::kFrameStep);
        touches->dispatchTouchAtDesignPoint(engine::EventTouch::Code::Moved, 0,
                                            from + (to - from) * (static_cast<float>(i) / kSteps));
    }
    touches->dispatchTouchAtDesignPoint(engine::EventTouch::Code::Ended, 0, to);
    // One more frame after the release lets the board react before the caller asks again whether
    // it can be touched.
    director->advance(engine::Director::kFrameStep);
}

void BM_ClassicGameToItsEnd(benchmark::State& state) {
    GameBench bench(false);
    auto* director = engine::Director::getInstance();
    constexpr long kMostMoves = 400;
    long moves = 0;
    long games = 0;
    long score = 0;
    long ended = 0;
    for (auto _ : state) {
        // Games are seeded 1, 2 and 3, so they differ from each other but are the same in every
        // run.
        engine::setRandomSeed(static_cast<std::uint64_t>(games + 1));
        GameScene* game = bench.open(2);
        JewelGame* board = game->getBoard();
        director->advance(2);
        // A bound on a game that never runs dry, so the benchmark always ends.
        for (long made = 0; !game->getBoxResult() && made < kMostMoves;) {
            // While the board takes no touches, time goes on a frame at a time; these waits do not
            // count as moves.
            if (!board->getCanTouch()) {
                director->advance(engine::Director::kFrameStep);
                continue;
            }
            const std::vector<JewelSwap> swaps = board->findSwaps();
            if (swaps.empty()) {
                director->advance(engine::Director::kFrameStep);
                continue;
            }
            // The running move count picks the swap, so play does not always take the first one
            // found: after 7 moves, with 5 swaps on offer, index 2 is played. The empty list was
            // handled above, so the modulo never divides by zero.
            const JewelSwap& swap = swaps[static_cast<std::size_t>(moves) % swaps.size()];
            drag(*board, swap);
            ++moves;
            ++made;
        }
        // Score and result are read before the game is removed, since removal may destroy it.
        score += game->getTotalScore();
        ended += game->getBoxResult() ? 1 : 0;
        game->removeFromParent();
        engine::AutoreleasePool::getInstance().clear();
        ++games;
    }
    state.counters["moves_per_game"] = static_cast<double>(moves) / static_cast<double>(games);
    state.counters["score_per_game"] = static_cast<double>(score) / static_cast<double>(games);
    // A total, not an average: with three rounds, 3 means every game reached its result box, and
    // less means some stopped at the move cap.
    state.counters["games_ended"] = static_cast<double>(ended);
}
// The count is fixed because each round is a whole game; left to itself, the library would choose
// how many to play.
BENCHMARK(BM_ClassicGameToItsEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrawTheTimeModeScreen(benchmark::State& state) {
    GameBench bench(true);
    auto* director = engine::Director::getInstance();
    bench.open(3);
    // Time runs on before anything is drawn, so that the panels are in place for both the
    // screenshot and the timed frames.
    director->advance(3);
    if (const char* shot = std::getenv("TESSARO_SHOT")) {
        director->saveScreenshot(shot);
    }
    engine::Renderer& renderer = *director->getRenderer();
    engine::Scene* scene = director->getRunningScene();
    for (auto _ : state) {
        renderer.beginFrame();
        // The loop draws without advancing the director, so game time stands still and each round
        // draws the same moment.
        scene->visit(renderer, engine::AffineTransform::identity(), 0);
        renderer.endFrame();
    }
    state.counters["triangles"] = static_cast<double>(renderer.getTriangleCount());
}
BENCHMARK(BM_DrawTheTimeModeScreen)->Unit(benchmark::kMillisecond);

}  // namespace
