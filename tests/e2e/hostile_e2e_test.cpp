// The program on a player's machine that will not keep what it is given: a data folder it may
// only read, a disk that fills up. The tests run as root, which writes into a read-only folder
// anyway, so the game runs as the unprivileged user "nobody" there; a file-size limit binds
// root too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

using namespace tessaro::e2e;
namespace fs = std::filesystem;

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

// A game that has won the first mission: level 2 is open and mission 1 has its stars.
void winTheFirstMission(const TempDir& dir) {
    const GameRun first = playScript(dir, "mission_won.txt");
    ASSERT_EQ(first.program.exitCode, 0) << first.program.output;
    ASSERT_EQ(numberOf(saveDump(dir), "XL_LEVEL_NOW"), 2);
}

const char* const kOpenTheSecondMission =
    "expect-scene 1\npress button/btn_play.png\nexpect-scene 2\npress item/btn_mission.png\n"
    "expect-scene 3\npress item/item_level_open.png 2\nexpect-scene 4\nstate\n";

TEST(HostileMachine, AReadOnlyDataFolderShowsTheProgressAndTellsThePlayer) {
    if (geteuid() == 0 && std::system("setpriv --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "setpriv is not installed: no way to run the game unprivileged";
    }
    TempDir dir;
    winTheFirstMission(dir);
    const std::string saved = saveDump(dir);
    const fs::path data = dir.path() + "data";
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const auto& entry : fs::directory_iterator(data)) {
        fs::permissions(entry.path(), readable);
    }
    fs::permissions(data, readable | enterable);
    fs::permissions(dir.path(), readable | enterable);

    const std::string script = dir.put("open_second.txt", kOpenTheSecondMission);
    fs::permissions(script, readable);
    const std::string asNobody =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups -- " : "";
    const std::string command = asNobody +
                                "'" KELM_TESSARO
                                "' --headless --fixed-step --seed 7 "
                                "--script '" +
                                script + "' --data '" + data.string() + "' 2>&1";
    const tessaro::testing::ProgramRun run = tessaro::testing::runCommand(command);
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(data, fs::perms::owner_all);

    // Mission 2 opens: the saved progress shows although nothing can be written.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto states = stateLines(run.output);
    ASSERT_EQ(states.size(), 1u) << run.output;
    EXPECT_EQ(numberOf(states[0], "level"), 2);
    EXPECT_EQ(count(run.output, "notice: Progress can't be saved: the data folder is read-only"), 1)
        << run.output;
    EXPECT_EQ(saveDump(dir), saved);
}

TEST(HostileMachine, AFullDiskIsToldOnceAndWhatWasSavedStays) {
    TempDir dir;
    winTheFirstMission(dir);
    const std::string saved = saveDump(dir);
    // No file may grow past 16 KiB: the store's journal and shared memory cannot be made, so
    // not one write reaches the disk. SIGXFSZ is ignored, as the write must fail instead.
    const std::string script = dir.put(
        "won_again.txt",
        "expect-scene 1\npress button/btn_play.png\nexpect-scene 2\npress item/btn_mission.png\n"
        "expect-scene 3\npress item/item_level_open.png 1\nexpect-scene 4\nstate\n"
        "press button/btn_resume.png\nautoplay 40\nwait 3\nstate\n"
        "press button/btn_next_level.png\nexpect-scene 4\nstate\n");
    const std::string command = "trap '' XFSZ; exec prlimit --fsize=16384 -- '" KELM_TESSARO
                                "' --headless --fixed-step --seed 7 --script '" +
                                script + "' --data '" + dir.path() + "data' 2>&1";
    const tessaro::testing::ProgramRun run = tessaro::testing::runCommand(command);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The game played on to the next mission.
    const auto states = stateLines(run.output);
    ASSERT_EQ(states.size(), 3u) << run.output;
    EXPECT_EQ(fieldOf(states[1], "result"), "\"won\"");
    EXPECT_EQ(numberOf(states[2], "level"), 2);
    EXPECT_EQ(count(run.output, "notice: Progress can't be saved: the disk is full"), 1)
        << run.output;
    EXPECT_EQ(saveDump(dir), saved);
}

}  // namespace
