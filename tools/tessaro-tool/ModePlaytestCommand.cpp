// playtest --mode 2|3|4 [--player basic|greedy] [--think S] [--games N] [--seed S]: a player
// plays N classic (2), time (3) or butterfly (4) games to their end (seeds S, S+1, ...) on the
// game's own screen, headless, thinking S seconds before each move (the time game's clock runs
// meanwhile; 1 s by default), and prints one JSON line a game: its score, the colour specials
// it fired and the butterflies it caught, as the game reports them to the achievements.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/HeadlessEngine.h"
#include "tools/tessaro-tool/ModePlaytest.h"
#include "tools/tessaro-tool/ToolArguments.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace tool {
namespace {

constexpr long kMostGames = 100000;
constexpr double kMostThinkSeconds = 60;

bool seconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && out >= 0 && out <= kMostThinkSeconds;
}

}  // namespace

int runModePlaytest(const Arguments& arguments) {
    ToolArguments args(arguments, {}, {"--mode", "--player", "--think", "--games", "--seed"});
    long mode = 0, games = 20, seed = 1;
    double think = 1;
    const std::string player = args.has("--player") ? args.value("--player") : "basic";
    const bool good = args.ok() && args.positionals().empty() && args.has("--mode") &&
                      args.wholeNumber("--mode", 2, 4, mode) &&
                      (player == "basic" || player == "greedy") &&
                      (!args.has("--think") || seconds(args.value("--think"), think)) &&
                      args.wholeNumber("--games", 1, kMostGames, games) &&
                      args.wholeNumber("--seed", 0, 1L << 30, seed);
    if (!good) {
        args.explainRefusal("playtest",
                            "tessaro-tool playtest --mode 2|3|4 [--player basic|greedy] "
                            "[--think S] [--games N] [--seed S]");
        return kBadUse;
    }
    ToolFiles files;
    if (!useGameAssets("playtest")) {
        return kFinding;
    }
    // The game's mixer plays to no device here.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The screens complain about every picture they cannot show; a player headless shows none.
    engine::LogCapture quiet;
    const auto gameMode = static_cast<GameMode>(mode);
    const ModePlaytest playtest(gameMode,
                                player == "greedy" ? ModePlayer::Greedy : ModePlayer::Basic,
                                static_cast<float>(think));
    int result = kSuccess;
    for (long i = 0; i < games; ++i) {
        HeadlessEngine headless;
        const auto gameSeed = static_cast<std::uint64_t>(seed + i);
        const ModeGame game = playtest.play(gameSeed);
        if (!game.ended) {
            result = kFinding;
        }
        std::printf("%s\n", game.json(gameMode, gameSeed).c_str());
        std::fflush(stdout);
    }
    return result;
}

}  // namespace tool
