// sim LAYOUT [--mode 1..4] [--level N] [--move x1,y1:x2,y2]... [--refill c,c,...] [--seed N]
// [--end] [--reduced-motion] [--skip-looks]: builds the game's own board headless from a layout
// file, plays the moves through its touch handling with the real rules and timing, and prints every
// callback the board makes as a JSON line, then the board as it stands once the last move has
// settled. With
// --end the game then ends as a mission does when its last move is used: the specials left fire and
// the board gives its verdict. --level plays the board as it stands at that level of its mode (the
// per-level settings, such as a time level's bonus and clocks, are read for it); 1 by default.
// --reduced-motion plays it as the player's reduced motion shows it, which must print the same.
// --skip-looks counts the frames in which only looks change instead of playing them, as the
// board fuzzer does; it too must print the same.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/JewelCallbackLog.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelLayout.h"
#include "game/board/JewelMoveDriver.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/HeadlessEngine.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace tool {
namespace {

// Cells count from 0. parse() lets through only a step to a side neighbour, and simulate() checks
// the cells against the board's size once there is a board.
struct Move {
    int x1, y1, x2, y2;
};

struct SimOptions {
    std::string layout;
    int mode = 1;
    int level = 1;
    std::vector<Move> moves;
    std::vector<int> refills;
    std::uint64_t seed = 1;
    bool end = false;
    bool reducedMotion = false;
    bool skipLooks = false;
};

// Longest a move may take to settle before the simulation gives up on it.
constexpr float kSettleLimit = 120;

// Takes the whole text or nothing: "12x" stops strtol at the x and is refused. A text too large
// for a long comes back as the type's limit, which the range test also refuses, so the cast to int
// cannot lose digits.
std::optional<int> number(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -100000 || value > 100000) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Every piece between separators must be a number, so "1,,2" is refused for its empty middle.
std::optional<std::vector<int>> numbers(const std::string& text, char separator) {
    std::vector<int> values;
    std::size_t start = 0;
    // The <= lets an empty last piece be seen. For "1,2," start reaches 4, the text's size, and
    // number("") then refuses the list; with < the trailing comma would pass. After a proper last
    // piece start is size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const auto value = number(text.substr(start, end - start));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
        start = end + 1;
    }
    return values;
}

// "3,4:3,5" splits at the first colon into {3,4} and {3,5}, giving Move{3, 4, 3, 5}. A second
// colon stays in the right half, where number() refuses it.
std::optional<Move> parseMove(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const auto from = numbers(text.substr(0, colon), ',');
    const auto to = numbers(text.substr(colon + 1), ',');
    if (!from || !to || from->size() != 2 || to->size() != 2) {
        return std::nullopt;
    }
    return Move{(*from)[0], (*from)[1], (*to)[0], (*to)[1]};
}

std::optional<SimOptions> parse(const Arguments& arguments) {
    SimOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool valued = word == "--mode" || word == "--level" || word == "--move" ||
                            word == "--refill" || word == "--seed";
        if (valued && i + 1 >= arguments.size()) {
            std::fprintf(stderr, "sim: %s needs a value\n", word.c_str());
            return std::nullopt;
        }
        if (word == "--mode") {
            const auto mode = number(arguments[++i]);
            if (!mode || *mode < 1 || *mode > 4) {
                std::fprintf(stderr, "sim: --mode takes 1 to 4\n");
                return std::nullopt;
            }
            options.mode = *mode;
        } else if (word == "--level") {
            const auto level = number(arguments[++i]);
            if (!level || *level < 1) {
                std::fprintf(stderr, "sim: --level takes a level from 1\n");
                return std::nullopt;
            }
            options.level = *level;
        } else if (word == "--move") {
            const auto move = parseMove(arguments[++i]);
            if (!move) {
                std::fprintf(stderr, "sim: --move takes x1,y1:x2,y2, not '%s'\n",
                             arguments[i].c_str());
                return std::nullopt;
            }
            // A move between cells that are not neighbours would only select a piece, and the
            // next move would then swap the wrong pair.
            if (std::abs(move->x1 - move->x2) + std::abs(move->y1 - move->y2) != 1) {
                std::fprintf(stderr, "sim: --move %s joins cells that are not neighbours\n",
                             arguments[i].c_str());
                return std::nullopt;
            }
            options.moves.push_back(*move);
        } else if (word == "--refill") {
            const auto colours = numbers(arguments[++i], ',');
            if (!colours) {
                std::fprintf(stderr, "sim: --refill takes colours c,c,...\n");
                return std::nullopt;
            }
            for (int colour : *colours) {
                if (colour < 1 || colour > 7) {
                    std::fprintf(stderr, "sim: refill colours are 1 to 7\n");
                    return std::nullopt;
                }
            }
            options.refills = *colours;
        } else if (word == "--seed") {
            const auto seed = number(arguments[++i]);
            if (!seed || *seed < 0) {
                std::fprintf(stderr, "sim: --seed takes a number\n");
                return std::nullopt;
            }
            options.seed = static_cast<std::uint64_t>(*seed);
        } else if (word == "--end") {
            options.end = true;
        } else if (word == "--reduced-motion") {
            options.reducedMotion = true;
        } else if (word == "--skip-looks") {
            options.skipLooks = true;
        } else if (word.rfind("--", 0) == 0 || !options.layout.empty()) {
            std::fprintf(stderr, "sim: unexpected '%s'\n", word.c_str());
            return std::nullopt;
        } else {
            options.layout = word;
        }
    }
    if (options.layout.empty()) {
        std::fprintf(stderr,
                     "usage: tessaro-tool sim LAYOUT [--mode 1..4] [--level N] "
                     "[--move x1,y1:x2,y2]... [--refill c,c,...] [--seed N] [--end] "
                     "[--reduced-motion] [--skip-looks]\n");
        return std::nullopt;
    }
    return options;
}

int simulate(const SimOptions& options) {
    HeadlessEngine headless;
    auto* director = engine::Director::getInstance();
    engine::setRandomSeed(options.seed);

    const std::string layout = std::filesystem::absolute(options.layout).string();
    if (!ToolFiles::mapFits(layout, "sim")) {
        return kFinding;
    }
    JewelGame* board = JewelLayout::buildBoard(layout, gameModeOf(options.mode), options.level);
    if (!board) {
        std::fprintf(stderr, "sim: cannot read %s\n", options.layout.c_str());
        return kFinding;
    }
    if (board->getWidth() == 0 || board->getHeight() == 0) {
        std::fprintf(stderr, "sim: %s makes no board (its size is missing or too large)\n",
                     options.layout.c_str());
        return kFinding;
    }
    board->setReducedMotion(options.reducedMotion);
    board->setScale(480.0f / 800.0f);
    board->setPosition(240, 426.5f);
    director->getRunningScene()->addChild(board);
    JewelCallbackLog log;
    log.attach(*board);
    board->queueRefillTypes(options.refills);

    for (const Move& move : options.moves) {
        for (int v : {move.x1, move.x2}) {
            if (v < 0 || v >= board->getWidth()) {
                std::fprintf(stderr, "sim: column %d is off the board\n", v);
                return kBadUse;
            }
        }
        for (int v : {move.y1, move.y2}) {
            if (v < 0 || v >= board->getHeight()) {
                std::fprintf(stderr, "sim: row %d is off the board\n", v);
                return kBadUse;
            }
        }
    }
    JewelMoveDriver driver(*board, log);
    driver.setSkipsLooks(options.skipLooks);
    unsigned long long origin = director->getTotalFrames();
    bool first = true;
    int result = kSuccess;
    for (const Move& move : options.moves) {
        if (!driver.settle(kSettleLimit) || driver.ended()) {
            std::fprintf(stderr, "sim: the board took no more moves\n");
            result = kFinding;
            break;
        }
        if (first) {
            origin = director->getTotalFrames();
            first = false;
        }
        driver.drag(move.x1, move.y1, move.x2, move.y2);
    }
    if (!driver.settle(kSettleLimit)) {
        std::fprintf(stderr, "sim: the last move did not settle in %.0f s\n",
                     static_cast<double>(kSettleLimit));
        result = kFinding;
    } else if (options.end && !driver.ended() && !driver.endGame(kSettleLimit)) {
        std::fprintf(stderr, "sim: the end of the game did not finish in %.0f s\n",
                     static_cast<double>(kSettleLimit));
        result = kFinding;
    }
    for (const auto& entry : log.entries()) {
        std::printf("%s\n", JewelCallbackLog::toJson(entry, origin).c_str());
    }
    std::string rows;
    for (const std::string& row : JewelLayout::describe(*board)) {
        rows += (rows.empty() ? "\"" : ",\"") + row + "\"";
    }
    std::printf("{\"board\":[%s]}\n", rows.c_str());
    return result;
}

}  // namespace

// The words are parsed before any file access is set up. The ToolFiles object has to outlive
// simulate(), whose size check and layout reading go through the access it installs.
int runSim(const Arguments& arguments) {
    const auto options = parse(arguments);
    if (!options) {
        return kBadUse;
    }
    ToolFiles files;
    if (!useGameAssets("sim")) {
        return kFinding;
    }
    return simulate(*options);
}

}  // namespace tool
