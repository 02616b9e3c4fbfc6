/*
 * Plays a whole game by advancing the engine in fixed steps and dragging swaps on the real game
 * screen. play sets up a fresh store, seeds and screen sizes, waits for the board, then repeats
 * think, choose and drag until the scene reports an end or the time limit is reached. The tallies
 * are read last, while the scene still exists. The store, the scenes and the design size are
 * global state, so one game must be torn down before the next starts.
 */
#include "tools/tessaro-tool/ModePlaytest.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/QuestMoveScorer.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/play/GameScene.h"
#include "game/play/GameTallies.h"
#include "game/progress/DatabaseController.h"
#include "game/protection/CipherStore.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/SceneType.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/startup/ScreenTable.h"
#include "tools/tessaro-tool/BotHands.h"

namespace tool {
namespace {

constexpr float kStep = engine::Director::kFrameStep;
// The start sequence of a mode runs a few seconds before the board takes touches.
constexpr float kMostStartSeconds = 10;
// Once decided, the result dialog's report has long been made by then.
constexpr float kAfterEndSeconds = 3;

// A fresh saved store for one game, in the tool's scratch folder.
class FreshStore {
  public:
    explicit FreshStore(std::uint64_t seed) {
        _path = engine::FileUtils::getInstance()->getWritablePath() + "playtest-" +
                std::to_string(seed) + ".sqlite";
        // A file left by an earlier run with the same seed would bring its saved progress into
        // this game.
        std::filesystem::remove(_path);
        engine::UserDefault::setInstance(std::make_unique<protection::CipherStore>(_path));
        // The reload comes after the new store is in place, so that the controller reads from it.
        DatabaseController::getInstance()->reload();
    }
    ~FreshStore() {
        // The store is let go before its file is removed; the error code keeps a failed removal
        // from throwing out of the destructor.
        engine::UserDefault::setInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove(_path, ignored);
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

  private:
    std::string _path;
};

GameScene* shownGame() {
    // Any other screen fails the cast and gives null, so the caller keeps waiting.
    return BaseScene::hasInstance()
               ? dynamic_cast<GameScene*>(BaseScene::getInstance()->getCurrentScreen())
               : nullptr;
}

}  // namespace

std::string ModeGame::json(GameMode mode, std::uint64_t seed) const {
    // The fixed text takes about 85 characters and the widest values about 122 more, so 256 is
    // enough.
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"mode\":%d,\"seed\":%llu,\"ended\":%s,\"score\":%d,\"colour_specials\":%d,"
                  "\"catches\":%d,\"moves\":%d,\"seconds\":%.1f}",
                  static_cast<int>(mode), static_cast<unsigned long long>(seed),
                  ended ? "true" : "false", score, colourSpecials, catches, moves, seconds);
    return line;
}

ModeGame ModePlaytest::play(std::uint64_t seed) const {
    ModeGame game;
    // Declared first, so the store outlives the scenes, which are destroyed before either return.
    FreshStore store(seed);
    engine::setRandomSeed(seed);
    // A separate generator draws among equal moves, so those draws take no numbers from the
    // engine's own sequence.
    std::mt19937 choice(static_cast<std::mt19937::result_type>(seed));
    WDesign::setDesignSize(engine::Size(480, 853));
    // The height keeps the design's proportions, so both axes scale by 800 / 480, about 1.67.
    WDesign::setDeviceSize(engine::Size(800, 800 * 853.0f / 480.0f));
    ScreenTable::registerAll();
    auto* director = engine::Director::getInstance();
    director->getRunningScene()->addChild(BaseScene::getInstance());
    GameDefine::getInstance()->setTypeGame(static_cast<int>(_mode));
    GameDefine::getInstance()->setLevelGame(1);
    BaseScene::getInstance()->attackChangeScene(SCENE_TYPE_GAME);

    GameScene* scene = nullptr;
    for (float waited = 0; waited < kMostStartSeconds; waited += kStep) {
        director->advance(kStep);
        scene = shownGame();
        if (scene && scene->getBoard() && scene->getBoard()->getCanTouch() &&
            scene->getPauseButton()->isTouchEnabled()) {
            break;
        }
    }
    // A timeout with a board present still goes on to the main loop; without one the result keeps
    // its defaults, with ended false.
    if (!scene || !scene->getBoard()) {
        BaseScene::destroyInstance();
        return game;
    }
    JewelGame* board = scene->getBoard();
    // The greedy player weighs points (quest 10), and a butterfly or a clock far above them.
    const QuestMoveScorer scorer({{10, 1000000}, {QUEST_CLOCK, 1000}, {QUEST_BUTTERFLY, 1000}});
    const auto decided = [scene] { return scene->getEndGame() || scene->getBoxResult(); };
    // seconds starts at 0 here, so the start sequence is not counted but the first thought is.
    while (!decided() && game.seconds < kMostSeconds) {
        if (!board->getCanTouch()) {
            director->advance(kStep);
            game.seconds += kStep;
            continue;
        }
        // The end is tested at each step because a game can be decided while the player thinks.
        for (float thought = 0; thought < _think && !decided(); thought += kStep) {
            director->advance(kStep);
            game.seconds += kStep;
        }
        const auto [swaps, lines] = boardMoves(*board);
        // The thought may have changed the board, so its state is asked again; the empty test also
        // guards front() below.
        if (decided() || !board->getCanTouch() || swaps.empty()) {
            continue;
        }
        JewelSwap chosen = swaps.front();
        const auto orb = colourSpecialSwap(*board);
        if (_player == ModePlayer::Greedy) {
            // The scorer's index into lines serves for swaps too, as the two match index for
            // index.
            chosen = orb ? *orb : swaps[scorer.best(*board, lines, [&choice](int count) {
                return static_cast<int>(choice() % static_cast<unsigned>(count));
            })];
        } else {
            std::size_t longest = 0;
            for (const JewelList& line : lines) {
                longest = std::max(longest, line.size());
            }
            // Line lengths 3, 5, 4, 5 give longest 5 and best {1, 3}, and one of those two is
            // drawn.
            std::vector<std::size_t> best;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].size() == longest) {
                    best.push_back(i);
                }
            }
            chosen = swaps[best[choice() % best.size()]];
        }
        dragSwap(*board, chosen);
        // Counts drags made, whatever the board does with them.
        ++game.moves;
        director->advance(kStep);
        game.seconds += kStep;
    }
    // Taken before the extra seconds, so a game stopped by the limit stays unended even if it is
    // decided during them.
    game.ended = decided();
    director->advance(kAfterEndSeconds);
    // A reference into the scene, so the tallies are copied out before destroyInstance.
    const GameTallies& stats = scene->getStats();
    game.score = stats.get(GameTallies::kScore);
    game.colourSpecials = stats.get(GameTallies::kSpecial);
    game.catches = stats.get(GameTallies::kCatch);
    BaseScene::destroyInstance();
    if (TopLayer::hasInstance()) {
        TopLayer::destroyInstance();
    }
    return game;
}

}  // namespace tool
