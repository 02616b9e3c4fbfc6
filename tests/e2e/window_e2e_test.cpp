// The desktop window as a player leaves it: its size and the full-screen choice come back at
// the next run, a size asked for on the command line is for that run only, and --verbose
// reports the slowest frame at exit. The window opens on SDL's dummy video driver, drawn by the
// software path; on a real X server (an Xvfb of the test's own, no window manager) it fits the
// screen and keeps only a full screen that took.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/e2e/GameRun.h"
#include "tests/support/Xvfb.h"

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
    dir.put("data/window.txt", "600x900 windowed\n");
    GameRun run = openWindow(dir, "fullscreen\n");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    EXPECT_NE(run.program.output.find("Window: 600x900, windowed\n"), std::string::npos)
        << run.program.output;
    EXPECT_EQ(kept(dir), "600x900 fullscreen\n");

    // Back from full screen the window has its own size again, not the screen's.
    run = openWindow(dir, "fullscreen\n");
    EXPECT_NE(run.program.output.find("Window: 600x900, full screen\n"), std::string::npos)
        << run.program.output;
    EXPECT_EQ(kept(dir), "600x900 windowed\n");

    // A size on the command line wins over the one kept for that run, and is not kept.
    run = openWindow(dir, "", "--window 500x700");
    EXPECT_NE(run.program.output.find("Window: 500x700, windowed\n"), std::string::npos);
    EXPECT_EQ(kept(dir), "600x900 windowed\n");
    run = openWindow(dir, "fullscreen\n", "--window 500x700");
    EXPECT_EQ(kept(dir), "600x900 fullscreen\n");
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

// The program in a window on `server`, as a player on that screen starts it. SDL's X11 video
// asks D-Bus about the screen saver; with no session bus named, libdbus would start one through
// the test's X server and keep what it read, which the leak check reports.
GameRun openOn(const tessaro::testing::Xvfb& server, const TempDir& dir, const std::string& script,
               const std::string& more = "") {
    // With no session bus named, libdbus would start one through the X server for SDL's look at
    // the screen saver, and keep what it read; the game needs none here.
    const std::string command =
        "env SDL_VIDEODRIVER=x11 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus DISPLAY=" +
        server.display() + " '" + KELM_TESSARO "' --fixed-step --seed 7 --renderer software " +
        "--verbose --script '" + dir.put("script.txt", "expect-scene 1\n" + script + "quit\n") +
        "' --screenshot-dir '" + dir.path() + "' --data '" + dir.path() + "data' " + more + " 2>&1";
    return {tessaro::testing::runCommand(command), {}};
}

// A PNG's width and height, from its header.
std::pair<int, int> pictureSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {word(16), word(20)};
}

TEST(WindowOnAScreen, TooLargeAWindowShrinksToFitKeepingItsShape) {
    tessaro::testing::Xvfb server(640, 480);
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb to start";
    }
    TempDir dir;
    const GameRun run = openOn(server, dir, "shot home\n");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    EXPECT_NE(run.program.output.find("Window: 270x480, windowed\n"), std::string::npos)
        << run.program.output;
    EXPECT_EQ(pictureSize(dir.path() + "home.png"), (std::pair{270, 480}));
    // Nothing the player chose: nothing kept.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "data/window.txt"));
}

TEST(WindowOnAScreen, FullScreenThatDoesNotTakeLeavesTheWindowAsItWas) {
    tessaro::testing::Xvfb server(1024, 1024);
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb to start";
    }
    TempDir dir;
    // With no window manager to grant it, full screen never takes: not now, not at the next
    // start, and the frame is drawn for the window there is.
    dir.put("data/window.txt", "480x853 fullscreen\n");
    GameRun run = openOn(server, dir, "shot first\nfullscreen\nwait 0.2\nshot again\n");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    EXPECT_NE(run.program.output.find("Window: 480x853, windowed\n"), std::string::npos)
        << run.program.output;
    EXPECT_NE(run.program.output.find("it stays windowed"), std::string::npos);
    EXPECT_EQ(kept(dir), "480x853 windowed\n");
    EXPECT_EQ(pictureSize(dir.path() + "first.png"), (std::pair{480, 853}));
    EXPECT_EQ(pictureSize(dir.path() + "again.png"), (std::pair{480, 853}));
}

}  // namespace
