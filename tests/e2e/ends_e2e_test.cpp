// Games played to their end by the program itself: the same seed and inputs replay the same
// butterfly hunt, catches and flights included; a classic game ends only when no move is left;
// and each result is saved.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::ProgramRun;

// A game of the mode behind `button`, autoplayed to its end (or `moves` moves).
std::string script(const std::string& button, int moves) {
    return "expect-scene 1\npress button/btn_play.png\nexpect-scene 2\npress " + button +
           "\nexpect-scene 4\nwait 3\nautoplay " + std::to_string(moves) +
           "\nwait 8\nstate\nquit\n";
}

// The `state` line of a run of `text` with `seed` in `dir`.
std::string play(const TempDir& dir, int seed, const std::string& text) {
    dir.put("script.txt", text);
    const ProgramRun run = tessaro::testing::runCommand(
        "'" KELM_TESSARO "' --headless --fixed-step --seed " + std::to_string(seed) +
        " --script '" + dir.path() + "script.txt' --data '" + dir.path() + "data' 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    static const std::regex line("\\{\"scene\":[^\\n]*\\}");
    std::smatch match;
    return std::regex_search(run.output, match, line) ? match.str() : run.output;
}

std::string hunt(const TempDir& dir, int seed) {
    return play(dir, seed, script("item/btn_special_mode.png", 80));
}

int numberAfter(const std::string& text, const std::string& key) {
    const std::regex number("\"" + key + "\":(\\d+)");
    std::smatch match;
    return std::regex_search(text, match, number) ? std::stoi(match[1]) : -1;
}

TEST(Hunt, TheSameSeedReplaysTheHuntAndItsCatchesAreSaved) {
    TempDir first;
    const std::string ended = hunt(first, 5);
    EXPECT_NE(ended.find("\"mode\":4"), std::string::npos) << ended;
    EXPECT_NE(ended.find("\"result\":\"lost\""), std::string::npos) << "a butterfly escaped";
    const int catches = numberAfter(ended, "catch");
    EXPECT_GT(catches, 0) << ended;

    TempDir second;
    EXPECT_EQ(hunt(second, 5), ended);

    const ProgramRun saved = tessaro::testing::runCommand("'" TESSARO_TOOL "' save-dump --data '" +
                                                          first.path() + "data' 2>/dev/null");
    EXPECT_EQ(numberAfter(saved.output, "XL_HIGHSCORE_4"), catches) << saved.output;
}

}  // namespace

namespace {

TEST(Classic, AGameEndsWhenNoMoveIsLeftAndItsScoreIsTheBest) {
    TempDir dir;
    const std::string ended = play(dir, 3, script("item/btn_classic.png", 400));
    EXPECT_NE(ended.find("\"mode\":2"), std::string::npos) << ended;
    EXPECT_NE(ended.find("\"result\":\"lost\""), std::string::npos) << ended;
    const ProgramRun saved = tessaro::testing::runCommand("'" TESSARO_TOOL "' save-dump --data '" +
                                                          dir.path() + "data' 2>/dev/null");
    EXPECT_EQ(numberAfter(saved.output, "XL_HIGHSCORE_2"), numberAfter(ended, "score"));
}

}  // namespace
