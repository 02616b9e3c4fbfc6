// The program's start-up in a window as --verbose reports it: the first frame is shown before
// what it need not wait for (the sound device, the network library, game controllers).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

using namespace tessaro::e2e;

// The steps in the order they were printed, with what came in brackets after the time.
std::vector<std::pair<std::string, std::string>> startupSteps(const std::string& output) {
    static const std::regex line("Start-up: (.+) at [0-9.]+ ms(?: \\(([^)]*)\\))?\\n");
    std::vector<std::pair<std::string, std::string>> steps;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        steps.emplace_back((*it)[1].str(), (*it)[2].str());
    }
    return steps;
}

TEST(Startup, TheFirstFrameIsShownBeforeSoundNetworkAndControllers) {
    TempDir dir;
    const GameRun run = playText(dir, "expect-scene 1\nquit\n", 7, "--renderer software --verbose",
                                 /*headless=*/false);
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"window open", ""},
        {"game launched", ""},
        {"first frame shown", "sound library not loaded, network library not loaded"},
        {"game controllers ready", ""},
    };
    EXPECT_EQ(startupSteps(run.program.output), expected) << run.program.output;
}

}  // namespace
