// The difficulty curve is rebuilt with every content change, so the bot must be quick: one
// mission game, headless, from building the board to its verdict. Goal: 60 missions x 20 games
// in under a minute: 50 ms a game at most.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "tools/tessaro-tool/HeadlessEngine.h"
#include "tools/tessaro-tool/PlaytestBot.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace {

void BM_PlaytestMissionGame(benchmark::State& state) {
    const auto player = static_cast<tool::PlaytestPlayer>(state.range(0));
    tool::ToolFiles files;
    tool::useGameAssets("bench_playtest");
    engine::LogCapture quiet;
    std::uint64_t seed = 1;
    int won = 0;
    for (auto _ : state) {
        tool::HeadlessEngine headless;
        const tool::PlaytestGame game = tool::PlaytestBot(seed++, player).play("map/map30.txt");
        if (!game.readable) {
            state.SkipWithError("map/map30.txt makes no board (is TESSARO_ASSETS set?)");
            break;
        }
        won += game.won ? 1 : 0;
    }
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(won);
}
// 0 the basic player, 1 the greedy one, which scores every move the quest hint's way.
BENCHMARK(BM_PlaytestMissionGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
