// playtest MAP... [--games N] [--seed S] [--player basic|greedy]: a bot plays each mission N
// times (seeds S, S+1, ...) with the game's own board and move search, headless, and prints one
// JSON line per map: the player and the seeds, its win rate, the moves left on average over the
// games won, the average stars (a lost game has none), the average score, and the share of the
// playable cells left empty on a settled board, averaged over the moves and then the games.
// Level designers build the difficulty curve from these lines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/HeadlessEngine.h"
#include "tools/tessaro-tool/PlaytestBot.h"
#include "tools/tessaro-tool/ToolArguments.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace tool {
namespace {

constexpr int kMostGames = 100000;

struct MapSummary {
    int games = 0;
    int won = 0;
    long movesLeft = 0;
    long stars = 0;
    long score = 0;
    int moves = 0;
    double emptyShare = 0;

    void add(const PlaytestGame& game) {
        ++games;
        won += game.won ? 1 : 0;
        movesLeft += game.won ? game.movesLeft : 0;
        stars += game.stars;
        score += game.score;
        moves = game.moves;
        emptyShare += game.settledBoards > 0 ? game.emptyShare / game.settledBoards : 0.0;
    }
    std::string json(const std::string& map, const char* player, long firstSeed) const {
        const double n = games > 0 ? games : 1;
        const auto per = [](long total, double count) {
            return static_cast<double>(total) / count;
        };
        char line[512];
        std::snprintf(line, sizeof line,
                      "{\"map\":\"%s\",\"player\":\"%s\",\"seeds\":\"%ld-%ld\","
                      "\"games\":%d,\"moves\":%d,\"win_rate\":%.3f,\"moves_left\":%.2f,"
                      "\"stars\":%.2f,\"score\":%.0f,\"empty_share\":%.4f}",
                      map.c_str(), player, firstSeed, firstSeed + games - 1, games, moves, won / n,
                      won > 0 ? per(movesLeft, won) : 0.0, per(stars, n), per(score, n),
                      emptyShare / n);
        return line;
    }
};

}  // namespace

int runPlaytest(const Arguments& arguments) {
    if (std::find(arguments.begin(), arguments.end(), "--mode") != arguments.end()) {
        return runModePlaytest(arguments);
    }
    ToolArguments args(arguments, {}, {"--games", "--seed", "--player"});
    long games = 20;
    long seed = 1;
    const std::string player = args.has("--player") ? args.value("--player") : "basic";
    const bool good = args.ok() && !args.positionals().empty() &&
                      (player == "basic" || player == "greedy") &&
                      args.wholeNumber("--games", 1, kMostGames, games) &&
                      args.wholeNumber("--seed", 0, 1L << 30, seed);
    if (!good) {
        args.explainRefusal("playtest",
                            "tessaro-tool playtest MAP... [--games N] [--seed S] "
                            "[--player basic|greedy]");
        return kBadUse;
    }
    const PlaytestPlayer kind = player == "greedy" ? PlaytestPlayer::Greedy : PlaytestPlayer::Basic;
    ToolFiles files;
    if (!useGameAssets("playtest")) {
        return kFinding;
    }
    // The board complains about every picture it cannot show; a bot shows none.
    engine::LogCapture quiet;
    int result = kSuccess;
    for (const std::string& map : args.positionals()) {
        const std::string path = std::filesystem::absolute(map).string();
        if (!ToolFiles::mapFits(path, "playtest")) {
            result = kFinding;
            continue;
        }
        MapSummary summary;
        for (long i = 0; i < games; ++i) {
            HeadlessEngine headless;
            const PlaytestGame game =
                PlaytestBot(static_cast<std::uint64_t>(seed + i), kind).play(path);
            if (!game.readable) {
                break;
            }
            summary.add(game);
        }
        if (summary.games == 0) {
            std::fprintf(stderr, "playtest: %s makes no board\n", map.c_str());
            result = kFinding;
            continue;
        }
        std::printf("%s\n", summary.json(map, player.c_str(), seed).c_str());
        std::fflush(stdout);
    }
    return result;
}

}  // namespace tool
