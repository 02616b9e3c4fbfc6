// A game in play decodes nothing: the pictures and sounds its cascades, specials, praise and
// hints show and play were decoded behind the loading screen or the game's build, from a fresh
// store (the shipped preload list), so no frame of play waits for a decoder.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

using namespace tessaro::e2e;

int decodedAt(const std::string& output, const std::string& mark) {
    const std::regex line("mark " + mark + " [^\\n]*decoded=(\\d+)");
    std::smatch match;
    return std::regex_search(output, match, line) ? std::stoi(match[1]) : -1;
}

struct Game {
    const char* name;
    const char* modeButton;
    unsigned seed;
    int moves;  // all in play: the result dialog is not part of it
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.name;
}

class PlayDecodes : public ::testing::TestWithParam<Game> {};

TEST_P(PlayDecodes, NothingAfterTheBoardIsShown) {
    const Game& game = GetParam();
    TempDir dir;
    const std::string script = std::string("expect-scene 1\npress button/btn_play.png\n") +
                               "expect-scene 2\npress " + game.modeButton +
                               "\nexpect-scene 4\nwait 3\nmark board\nautoplay " +
                               std::to_string(game.moves) + "\nmark play\nquit\n";
    const GameRun run = playText(dir, script, game.seed);
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    EXPECT_GT(decodedAt(run.program.output, "board"), 0) << "the game's build decodes";
    EXPECT_EQ(decodedAt(run.program.output, "play"), 0) << run.program.output;
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayDecodes,
                         ::testing::Values(Game{"ClassicLong", "item/btn_classic.png", 11, 60},
                                           Game{"ClassicShort", "item/btn_classic.png", 5, 25},
                                           Game{"Time", "item/btn_time.png", 11, 40},
                                           Game{"Butterfly", "item/btn_special_mode.png", 11, 12}),
                         [](const ::testing::TestParamInfo<Game>& game) {
                             return std::string(game.param.name);
                         });

}  // namespace
