// The board, fuzzed: any layout up to the largest board, in any mode, with any moves, played
// through the real touch path with time advanced. After every move the board must settle (give
// input back or report an end) within a minute of game time, the end of the game within two;
// with input back it must have a move its swap rule takes; every cell pieces can reach must hold
// a piece, each piece standing in one cell only; every callback must name cells on the board;
// and the same input must play the same game twice, the second time with reduced motion, which
// changes only how the board looks.
//
// An input is a layout file of `tessaro-tool sim`. The lines before its first section, which
// the game's reader skips, say how to play it:
//   mode 3            the mode, 1 to 4 (1 when absent)
//   seed 17           the seed of both random streams (1 when absent)
//   move 1,2:1,3      a drag between neighbouring cells (others are skipped, as sim refuses them)
//   play 4            a drag of the 4th move the board's own search lists (counted round)
//   end               once the moves are played, the game ends as a mission's does when its
//                     last move is used: the specials left fire and the board gives its verdict
// A broken rule aborts with the layout and the sim command that replays the game.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelBackground.h"
#include "game/board/JewelCallbackLog.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelLayout.h"
#include "game/board/JewelMoveDriver.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WSupport.h"
#include "game/shell/startup/AssetSearchPaths.h"

namespace {

// How long one move may take to settle, in game seconds.
constexpr float kSettleLimit = 60;
// How long the end-of-game clearance may take. It fires the specials left round after round,
// with the cascades they start: on a board of fewer than three colours, where every refill
// lines up again, that runs past a minute (a little over one, measured) though its steps with
// lines are capped like a move's. A player never meets such a board, the level checker refuses
// it, but the fuzzer makes them, and this bound still ends a clearance that does not stop.
constexpr float kClearanceLimit = 2 * kSettleLimit;
constexpr std::size_t kMostMoves = 12;
constexpr int kLargestSeed = 100000;  // what sim takes

struct Step {
    bool fromSearch = false;  // "play k": the k-th move of the board's own search
    int index = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Script {
    int mode = 1;
    int seed = 1;
    bool end = false;
    std::vector<Step> steps;
};

bool readInts(const std::string& text, const char* format, int* a, int* b = nullptr,
              int* c = nullptr, int* d = nullptr) {
    const int wanted = d ? 4 : b ? 2 : 1;
    return std::sscanf(text.c_str(), format, a, b, c, d) == wanted;
}

// The header lines before the first section; anything else there is a comment to the game.
Script readScript(const std::string& text) {
    Script script;
    for (std::string line : WSupport::split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("//", 0) == 0) {
            break;
        }
        int a = 0, b = 0, c = 0, d = 0;
        if (line.rfind("mode ", 0) == 0 && readInts(line, "mode %d", &a)) {
            script.mode = 1 + (a % 4 + 3) % 4;  // counted round, without overflowing
        } else if (line.rfind("seed ", 0) == 0 && readInts(line, "seed %d", &a)) {
            script.seed = std::clamp(a, 0, kLargestSeed);
        } else if (line.rfind("move ", 0) == 0 &&
                   readInts(line, "move %d,%d:%d,%d", &a, &b, &c, &d)) {
            script.steps.push_back(Step{false, 0, a, b, c, d});
        } else if (line == "end") {
            script.end = true;
        } else if (line.rfind("play ", 0) == 0 && readInts(line, "play %d", &a)) {
            script.steps.push_back(Step{true, std::max(0, a)});
        }
        if (script.steps.size() >= kMostMoves) {
            break;
        }
    }
    return script;
}

bool isQuestCode(int code) {
    return (code >= 1 && code <= 7) || (code >= 11 && code <= 14) || (code >= 21 && code <= 24) ||
           (code >= 31 && code <= 33);
}

// One game played from a script: what the board reported, how it ended, and the first rule it
// broke (empty when none).
struct Game {
    std::vector<std::string> calls;
    std::vector<std::string> rows;
    std::vector<Step> played;  // the drags made, with the search's moves resolved to cells
    std::string broken;
    bool built = false;
    bool reducedMotion = false;
};

class BoardReferee {
  public:
    explicit BoardReferee(JewelGame& board) : _board(board) {}

    bool onBoard(const Jewel_Main_Struct& cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < _board.getWidth() &&
               cell.y < _board.getHeight();
    }

    // What a settled board with input back must look like; empty when it does.
    std::string checkSettled(bool needsMove) {
        if (needsMove && _board.findSwaps().empty()) {
            return "input is back but no move is left (no shuffle, no end)";
        }
        std::set<const JewelItem*> seen;
        for (int x = 0; x < _board.getWidth(); ++x) {
            for (int y = 0; y < _board.getHeight(); ++y) {
                const JewelItem* item = _board.getItem(x, y);
                if (!item) {
                    if (_mustHoldPiece(x, y)) {
                        return "cell " + cellName(x, y) + " holds no piece";
                    }
                    continue;
                }
                if (!seen.insert(item).second) {
                    return "a piece stands in two cells, one of them " + cellName(x, y);
                }
                const Jewel_Main_Struct& info = item->getInformation();
                if (info.x != x || info.y != y || item->getParent() != _board.getLayerItem()) {
                    return "the piece in cell " + cellName(x, y) + " thinks it stands in " +
                           cellName(info.x, info.y);
                }
                if (!_board.getBackground(x, y)) {
                    return "a piece stands in the hole " + cellName(x, y);
                }
            }
        }
        return "";
    }

    static std::string cellName(int x, int y) {
        return std::to_string(x) + "," + std::to_string(y);
    }

  private:
    // A settled board is one where nothing more could move: frozen and locked cells keep their
    // pieces, and no empty open cell could take a refill, a falling piece or a free piece
    // sliding down from diagonally above. Cells walled off below blockers wait for them to
    // break.
    bool _mustHoldPiece(int x, int y) const {
        if (!_board.getBackground(x, y)) {
            return false;  // a hole
        }
        const JewelBackground* overlay = _board.getBreak(x, y);
        if (overlay && overlay->getValue() == OVERLAY_STONE) {
            return false;
        }
        if (_board.getBlock(x, y) != 0 || y == _board.getHeight() - 1) {
            return true;
        }
        if (_open(x, y + 1) && _board.getItem(x, y + 1)) {
            return true;
        }
        const auto slidesFrom = [this](int cx, int cy) {
            const JewelItem* item = _board.getItem(cx, cy);
            return _open(cx, cy) && item && !item->hasIce() && !_board.getBreak(cx, cy);
        };
        return slidesFrom(x - 1, y + 1) || slidesFrom(x + 1, y + 1);
    }

    bool _open(int x, int y) const {
        return x >= 0 && y >= 0 && x < _board.getWidth() && y < _board.getHeight() &&
               _board.getBlock(x, y) == 0 && _board.getBackground(x, y);
    }

    JewelGame& _board;
};

std::string g_layoutPath;
// The last log lines, for a report. Its slots are written over in place, so a game's lines
// leave no allocation behind for the leak check to chase.
class LogTail {
  public:
    void add(const std::string& line) {
        _lines[(_first + _count) % _lines.size()].assign(line);
        if (_count < _lines.size()) {
            ++_count;
        } else {
            _first = (_first + 1) % _lines.size();
        }
    }
    void clear() { _first = _count = 0; }
    template <typename Visit>
    void forEach(Visit visit) const {
        for (std::size_t i = 0; i < _count; ++i) {
            visit(_lines[(_first + i) % _lines.size()]);
        }
    }

  private:
    std::array<std::string, 12> _lines;
    std::size_t _first = 0;
    std::size_t _count = 0;
};
LogTail g_logTail;

void startEngine() {
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::getInstance().clear();
    director->setRenderer(nullptr);
    director->setFrameSize(480, 853);
    director->setDesignResolutionSize(480, 853, engine::ResolutionPolicy::ShowAll);
    director->runWithScene(engine::Scene::create());
}

// Everything a game made goes now but the pool's waiting nodes, which the next game of the
// input takes as the game's next game would.
void stopEngine() {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
}

// One game's engine, from a fresh scene to nothing left, whichever way the game ends.
struct EngineRun {
    EngineRun() { startEngine(); }
    ~EngineRun() { stopEngine(); }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;
};

// The pool's nodes wait from an input's first game to its second and go when the input ends,
// whichever way: an input that ends with more allocations than frees is played a third time
// by the leak check.
struct InputPool {
    InputPool() = default;
    ~InputPool() {
        WPoolManager::getInstance()->clear();
        engine::AutoreleasePool::getInstance().clear();
    }
    InputPool(const InputPool&) = delete;
    InputPool& operator=(const InputPool&) = delete;
};

// Every callback that names a cell or a quest is checked as it comes; the first fault sticks.
void refereeCallbacks(JewelGame& board, const BoardReferee& referee, std::string& broken) {
    const auto note = [&broken](const std::string& fault) {
        if (broken.empty()) {
            broken = fault;
        }
    };
    const auto wrapPiece = [&](std::function<void(JewelItem*, float)>& slot, const char* name) {
        slot = [inner = slot, name, &referee, note](JewelItem* piece, float delay) {
            if (!piece || !referee.onBoard(piece->getInformation())) {
                note(std::string(name) + " named a piece off the board");
            }
            inner(piece, delay);
        };
    };
    wrapPiece(board.callbackCatchButterfly, "callbackCatchButterfly");
    wrapPiece(board.callbackEndGameButterfly, "callbackEndGameButterfly");
    wrapPiece(board.callbackAddScient, "callbackAddScient");
    board.callbackEffectUpSpecial = [inner = board.callbackEffectUpSpecial, &referee,
                                     note](Jewel_Main_Struct cell) {
        if (!referee.onBoard(cell)) {
            note("callbackEffectUpSpecial named a cell off the board");
        }
        inner(cell);
    };
    board.callbackSubQuest = [inner = board.callbackSubQuest, note](int code, float delay,
                                                                    int count) {
        if (!isQuestCode(code) || count != 1) {
            note("callbackSubQuest reported code " + std::to_string(code));
        }
        inner(code, delay, count);
    };
}

int endsAndMoves(const JewelCallbackLog& log) {
    return log.count("callbackAddMoved") + log.count("callbackEnableShuffle") +
           log.count("callbackEndGameNormal") + log.count("callbackEndGameButterfly") +
           log.count("callbackEndGameCheckQuest");
}

Game play(const Script& script, bool laidOut, bool reducedMotion) {
    Game game;
    game.reducedMotion = reducedMotion;
    const EngineRun engine;
    engine::setRandomSeed(static_cast<std::uint64_t>(script.seed));
    JewelGame* board = JewelLayout::buildBoard(g_layoutPath, gameModeOf(script.mode));
    if (!board || board->getWidth() == 0 || board->getHeight() == 0) {
        return game;
    }
    game.built = true;
    board->setReducedMotion(reducedMotion);
    board->setScale(480.0f / 800.0f);
    board->setPosition(240, 426.5f);
    engine::Director::getInstance()->getRunningScene()->addChild(board);
    JewelCallbackLog log;
    log.attach(*board);
    BoardReferee referee(*board);
    refereeCallbacks(*board, referee, game.broken);
    JewelMoveDriver driver(*board, log);
    // Nothing draws here: the frames in which only looks change are counted, not played.
    driver.setSkipsLooks(true);

    // A maker's layout that leaves open cells empty starts unsettled by design; it says nothing
    // about the rules.
    if (laidOut && !BoardReferee(*board).checkSettled(false).empty()) {
        game.built = false;
        JewelArt::recycle(board);
        return game;
    }
    const auto settled = [&](const std::string& after) {
        if (!driver.settle(kSettleLimit)) {
            game.broken = "the move did not settle in 60 s" + after;
            return false;
        }
        if (!game.broken.empty() || driver.ended()) {
            return false;
        }
        // A board laid out by hand may start without a move: the level checker reports that.
        const bool needsMove = !(laidOut && game.played.empty());
        BoardReferee fresh(*board);
        game.broken = fresh.checkSettled(needsMove);
        if (!game.broken.empty()) {
            game.broken += after;
        }
        return game.broken.empty();
    };
    for (const Step& step : script.steps) {
        if (!settled(game.played.empty() ? " at the start"
                                         : " after move " + std::to_string(game.played.size()))) {
            break;
        }
        Step drag = step;
        if (step.fromSearch) {
            const std::vector<JewelSwap> swaps = board->findSwaps();
            if (swaps.empty()) {
                continue;
            }
            const JewelSwap& swap = swaps[static_cast<std::size_t>(step.index) % swaps.size()];
            drag = Step{true, step.index, swap.from.x, swap.from.y, swap.to.x, swap.to.y};
        } else if (!referee.onBoard(Jewel_Main_Struct{drag.x1, drag.y1}) ||
                   !referee.onBoard(Jewel_Main_Struct{drag.x2, drag.y2}) ||
                   std::abs(drag.x1 - drag.x2) + std::abs(drag.y1 - drag.y2) != 1) {
            continue;
        }
        const int before = endsAndMoves(log);
        game.played.push_back(drag);
        const unsigned long long start = engine::Director::getInstance()->getTotalFrames();
        driver.drag(drag.x1, drag.y1, drag.x2, drag.y2);
        const bool done = driver.settle(kSettleLimit);
        if (std::getenv("TESSARO_FUZZ_TRACE")) {
            std::fprintf(stderr, "move %d,%d:%d,%d settled after %llu frames\n", drag.x1, drag.y1,
                         drag.x2, drag.y2,
                         engine::Director::getInstance()->getTotalFrames() - start);
        }
        if (step.fromSearch && done && endsAndMoves(log) == before && game.broken.empty()) {
            game.broken = "the search's move " + BoardReferee::cellName(drag.x1, drag.y1) + ":" +
                          BoardReferee::cellName(drag.x2, drag.y2) + " was refused";
            break;
        }
    }
    if (game.broken.empty() && settled(" after the last move") && script.end &&
        !driver.endGame(kClearanceLimit)) {
        game.broken = "the end of the game did not finish in 120 s";
    }
    for (const auto& entry : log.entries()) {
        game.calls.push_back(JewelCallbackLog::toJson(entry, 0));
    }
    game.rows = JewelLayout::describe(*board);
    if (std::getenv("TESSARO_FUZZ_TRACE")) {
        for (const std::string& row : game.rows) {
            std::fprintf(stderr, "row %s\n", row.c_str());
        }
    }
    // As the game gives a screen it leaves back: the pool keeps every node it made, so one
    // dropped without going back is never used again.
    JewelArt::recycle(board);
    return game;
}

[[noreturn]] void report(const std::string& text, const Script& script, const Game& game) {
    std::fprintf(stderr, "\n== board rule broken: %s\n", game.broken.c_str());
    std::fprintf(stderr, "== recent log lines:\n");
    g_logTail.forEach(
        [](const std::string& line) { std::fprintf(stderr, "   %s\n", line.c_str()); });
    std::fprintf(stderr, "== layout (save as LAYOUT):\n%s\n", text.c_str());
    std::string command = "tessaro-tool sim LAYOUT --mode " + std::to_string(script.mode) +
                          " --seed " + std::to_string(script.seed);
    for (const Step& step : game.played) {
        command += " --move " + BoardReferee::cellName(step.x1, step.y1) + ":" +
                   BoardReferee::cellName(step.x2, step.y2);
    }
    command += script.end ? " --end" : "";
    command += game.reducedMotion ? " --reduced-motion" : "";
    std::fprintf(stderr, "== replay: %s\n", command.c_str());
    std::abort();
}

// Every file the game could look up, and every picture a board shows, found and made a frame
// once before the first input: an input that found or decoded one for the first time would
// end with more allocations than it began, and the leak check would play it a third time.
// Only the board's own folders are decoded; the menus' large backgrounds never show here.
void warmContent(const std::vector<std::string>& searchPaths) {
    const EngineRun engine;
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> boardFolders{"ingame/", "effect/", "fx/", "item/", "number/"};
    for (const std::string& root : searchPaths) {
        if (!std::filesystem::is_directory(root)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const std::string name = entry.path().lexically_relative(root).generic_string();
            files->fullPathForFilename(name);
            const bool shownOnBoard = std::any_of(
                boardFolders.begin(), boardFolders.end(),
                [&name](const std::string& folder) { return name.starts_with(folder); });
            if (shownOnBoard && name.ends_with(".png")) {
                WSupport::checkTextureCache(name, false);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-board-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::abort();
    }
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(pattern + "/");
    // The game's own configuration files first, then its pictures and particles as the game
    // finds them: a piece without its frames would animate, and so wait, differently.
    std::vector<std::string> paths{TESSARO_CONTENT_DATA};
    for (const std::string& folder : assetSearchPaths()) {
        paths.push_back(TESSARO_ART + folder);
    }
    files->setSearchPaths(paths);
    warmContent(paths);
    g_layoutPath = pattern + "/layout.txt";
    engine::setLogSink([](const std::string& line) {
        if (std::getenv("TESSARO_FUZZ_TRACE")) {
            std::fprintf(stderr, "log %s\n", line.c_str());
        }
        g_logTail.add(line);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) {
        return -1;  // a layout is text
    }
    const Script script = readScript(text);
    // Written past the file layer, whose every write forgets the paths it found: a game that
    // looked them up again would end each input with more allocations than it began.
    if (!(std::ofstream(g_layoutPath, std::ios::binary | std::ios::trunc) << text)) {
        std::abort();
    }
    g_logTail.clear();
    const bool laidOut = !JewelLayout::readItems(text).empty();
    const InputPool pool;
    const Game first = play(script, laidOut, false);
    if (!first.built) {
        return -1;
    }
    if (!first.broken.empty()) {
        report(text, script, first);
    }
    const Game again = play(script, laidOut, true);
    if (!again.broken.empty()) {
        report(text, script, again);
    }
    if (again.calls != first.calls || again.rows != first.rows) {
        Game different = again;
        different.broken = "the same input played differently the second time, with reduced motion";
        report(text, script, different);
    }
    return 0;
}
