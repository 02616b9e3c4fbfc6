// The desktop program end to end: start-up on the built content, a scripted game through real
// drags, a screenshot, and the script's own failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::ProgramRun;

ProgramRun play(const TempDir& dir, const std::string& script) {
    dir.put("script.txt", script);
    const std::string command = "'" KELM_TESSARO "' --headless --fixed-step --seed 7 --script '" +
                                dir.path() + "script.txt' --screenshot-dir '" + dir.path() +
                                "' --data '" + dir.path() + "data' 2>&1";
    return tessaro::testing::runCommand(command);
}

// The score after each settled move, as the preview logs it.
std::vector<int> settledScores(const std::string& output) {
    static const std::regex settled("preview: move \\d+ settled, score (\\d+)");
    std::vector<int> scores;
    for (std::sregex_iterator it(output.begin(), output.end(), settled), end; it != end; ++it) {
        scores.push_back(std::stoi((*it)[1]));
    }
    return scores;
}

TEST(Preview, AutoplayPlaysRealMovesAndTakesAShot) {
    TempDir dir;
    const std::string script = "wait 1\nautoplay 15\nshot board\nquit\n";
    const ProgramRun run = play(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(std::filesystem::file_size(dir.path() + "board.png"), 0u);
    // The store lives in the writable directory given on the command line.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "data/UserDefault.sqlite"));

    const std::vector<int> scores = settledScores(run.output);
    const bool ended = run.output.find("preview: no more moves") != std::string::npos;
    EXPECT_EQ(scores.size(), ended ? scores.size() : 15u) << run.output;
    ASSERT_FALSE(scores.empty()) << run.output;
    EXPECT_GT(scores.back(), 0);
    EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));

    // The same seed and the same inputs play the same game: a shorter run repeats its start.
    TempDir again;
    const std::vector<int> start = settledScores(play(again, "wait 1\nautoplay 3\nquit\n").output);
    ASSERT_GE(scores.size(), start.size());
    EXPECT_EQ(start, std::vector<int>(scores.begin(), scores.begin() + 3));
}

TEST(Preview, ABadScriptExitsOneBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"wait 0.1\nfly 3\nshot early\nautoplay some\n",
         "script line 2: unknown command \"fly\"\n"
         "script line 4: autoplay moves must be a whole number, 0 or more, not \"some\""},
        {"wait nan\n",
         "script line 1: wait seconds must be a finite number, 0 or more, not \"nan\""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProgramRun run = play(dir, c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_NE(run.output.find(std::string(c.line) + "\n"), std::string::npos)
            << c.script << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "early.png"));
    }
}

// What a new user may try by mistake gets one clear line and a failing exit code.
TEST(Preview, MistakenCommandLinesAreRefusedAtOnce) {
    TempDir dir;
    const std::string program = "'" KELM_TESSARO "' ";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {"--headless --fixed-step", 2, "needs a --script"},
        {"--headless --fixed-step --script '" + dir.path() + "'", 1, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = tessaro::testing::runCommand(program + c.arguments + " 2>&1");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << run.output;
    }
}

}  // namespace
