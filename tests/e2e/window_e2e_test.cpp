// The desktop window as a player leaves it: its size and the full-screen choice come back at
// the next run, a size asked for on the command line wins, and --verbose reports the slowest
// frame at exit. The window opens on SDL's dummy video driver, drawn by the software path.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

using namespace tessaro::e2e;

GameRun openWindow(const TempDir& dir, const std::string& script, const std::string& more = "") {
    return playText(dir, "expect-scene 1\n" + script + "quit\n", 7,
                    "--renderer software --verbose " + more, /*headless=*/false);
}

std::string kept(const TempDir& dir) {
    return TempDir::read(dir.path() + "data/window.txt");
}

TEST(Window, SizeAndFullScreenComeBackAtTheNextRun) {
    TempDir dir;
    GameRun run = openWindow(dir, "", "--window 600x900");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    EXPECT_EQ(kept(dir), "600x900 windowed\n");

    run = openWindow(dir, "fullscreen\n");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    EXPECT_NE(run.program.output.find("Window: 600x900, windowed\n"), std::string::npos)
        << run.program.output;
    EXPECT_EQ(kept(dir), "600x900 fullscreen\n");

    // Back from full screen the window has its own size again, not the screen's.
    run = openWindow(dir, "fullscreen\n");
    EXPECT_NE(run.program.output.find("Window: 600x900, full screen\n"), std::string::npos)
        << run.program.output;
    EXPECT_EQ(kept(dir), "600x900 windowed\n");

    // A size on the command line wins over the one kept, and is kept in its place.
    run = openWindow(dir, "", "--window 500x700");
    EXPECT_NE(run.program.output.find("Window: 500x700, windowed\n"), std::string::npos);
    EXPECT_EQ(kept(dir), "500x700 windowed\n");
}

TEST(Window, ADamagedKeptSizeOpensTheFirstSizeWithALine) {
    TempDir dir;
    dir.put("data/window.txt", "99999x3 fullscreen\n");
    const GameRun run = openWindow(dir, "");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    EXPECT_NE(run.program.output.find("holds no window size; the window opens at its first size"),
              std::string::npos)
        << run.program.output;
    EXPECT_NE(run.program.output.find("Window: 480x853, windowed\n"), std::string::npos);
    EXPECT_EQ(kept(dir), "480x853 windowed\n");
}

TEST(Window, VerboseReportsTheSlowestFrameAtExit) {
    TempDir dir;
    const GameRun run = openWindow(dir, "wait 0.5\n");
    const std::regex worst("\nWorst frame: [0-9]+\\.[0-9]{2} ms\n");
    EXPECT_TRUE(std::regex_search(run.program.output, worst)) << run.program.output;
}

}  // namespace
