// Recorded games that must replay exactly: the simulator over every mode at the first three
// levels (lines, specials fired and swapped, clocks, butterflies, a mission's end) and the bot
// over a few missions. A rework of how the board or the mission is put together must leave every
// byte of these as it is; a change to a rule moves them, and its commit says why.
// TESSARO_UPDATE_GOLDEN=1 writes what the program prints now in place of the recorded files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(TESSARO_SOURCE_DIR) / "tests/board/golden";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares what a run printed with its recorded file, or records it when asked to.
void expectGolden(const std::string& printed, const std::string& name) {
    const fs::path file = kGolden / (name + ".out");
    if (std::getenv("TESSARO_UPDATE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << printed;
        return;
    }
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string recorded = readFile(file);
    if (printed == recorded) {
        return;
    }
    // Point at the first line that differs: a whole game's output is too long to read.
    std::istringstream a(printed), b(recorded);
    std::string now, then;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, now));
        const bool moreRecorded = static_cast<bool>(std::getline(b, then));
        if (!more && !moreRecorded) {
            break;
        }
        if (!more || !moreRecorded || now != then) {
            ADD_FAILURE() << name << " line " << line << "\n  now:      " << now
                          << "\n  recorded: " << then;
            return;
        }
    }
    ADD_FAILURE() << name << " differs";
}

struct SimCase {
    const char* name;
    const char* layout;
    const char* arguments;
};

const SimCase kSimCases[] = {
    {"mission_level1", "mission",
     "--mode 1 --seed 9 --end --move 0,3:0,4 --move 6,1:7,1 --move 3,6:4,6 --move 2,4:3,4 "
     "--move 2,3:2,4 --move 4,3:4,4 --move 1,2:2,2 --move 3,3:4,3 --move 1,5:1,6 --move 2,4:3,4 "
     "--move 3,5:4,5 --move 4,3:5,3"},
    {"classic_level1", "classic",
     "--mode 2 --seed 9 --move 6,6:7,6 --move 7,4:7,5 --move 4,5:4,6 --move 3,2:4,2 "
     "--move 4,1:5,1 --move 6,0:6,1 --move 5,1:5,2 --move 5,1:6,1 --move 4,2:4,3 --move 3,4:4,4"},
    {"classic_level3", "classic",
     "--mode 2 --level 3 --seed 5 --move 6,6:7,6 --move 3,2:3,3 --move 3,2:3,3"},
    {"time_level1", "time",
     "--mode 3 --seed 9 --move 6,3:6,4 --move 4,4:4,5 --move 3,3:4,3 --move 3,6:3,7 "
     "--move 6,5:6,6 --move 6,5:7,5 --move 6,4:7,4 --move 6,0:7,0 --move 2,3:3,3 --move 1,5:1,6"},
    {"time_level2", "time",
     "--mode 3 --level 2 --seed 9 --move 6,3:6,4 --move 4,4:4,5 --move 3,3:4,3 --move 6,4:7,4 "
     "--move 2,7:3,7 --move 4,5:5,5 --move 5,4:5,5 --move 2,3:2,4 --move 3,2:4,2 --move 1,6:2,6"},
    {"time_level3", "time",
     "--mode 3 --level 3 --seed 9 --move 6,3:6,4 --move 4,5:5,5 --move 4,2:5,2 --move 6,6:7,6 "
     "--move 1,7:2,7 --move 3,3:4,3 --move 3,2:4,2 --move 3,2:4,2"},
    {"special_level1", "special",
     "--mode 4 --seed 9 --move 6,7:7,7 --move 6,1:6,2 --move 0,8:1,8 --move 4,2:4,3 "
     "--move 6,0:7,0 --move 3,3:3,4 --move 3,3:4,3 --move 2,0:3,0 --move 2,0:3,0 --move 2,0:2,1"},
    {"special_level3", "special",
     "--mode 4 --level 3 --seed 4 --move 6,7:7,7 --move 7,4:7,5 --move 2,7:2,8 --move 6,4:7,4 "
     "--move 0,6:0,7 --move 0,6:1,6 --move 0,3:1,3 --move 3,3:4,3 --move 3,3:3,4 --move 3,4:4,4"},
};

}  // namespace

// Reduced motion changes only what the board looks like, and frames in which only looks change
// may be counted instead of played: the same games, byte for byte, frame for frame.
TEST(GoldenGames, TheSimulatorReplaysEveryRecordedGameWithAndWithoutLooks) {
    for (const char* looks :
         {"", " --reduced-motion", " --skip-looks", " --reduced-motion --skip-looks"}) {
        for (const SimCase& sim : kSimCases) {
            SCOPED_TRACE(std::string(sim.name) + looks);
            const fs::path layout = kGolden / ("layout_" + std::string(sim.layout) + ".txt");
            const auto run = tessaro::testing::runCommand(std::string(TESSARO_TOOL) + " sim '" +
                                                          layout.string() + "' " + sim.arguments +
                                                          looks + " 2>/dev/null");
            EXPECT_EQ(run.exitCode, 0) << run.output;
            expectGolden(run.output, std::string("sim_") + sim.name);
        }
    }
}

TEST(GoldenGames, TheBotPlaysTheRecordedMissionsAsBefore) {
    const fs::path assets = TESSARO_ASSET_DIR;
    const auto run = tessaro::testing::runCommand(
        "cd '" + (assets / "Resources_origin").string() + "' && TESSARO_ASSETS='" +
        assets.string() +
        "' '" TESSARO_TOOL
        "' playtest map/map1.txt map/map9.txt map/map23.txt map/map37.txt map/map52.txt "
        "--games 3 --seed 5 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    expectGolden(run.output, "playtest");
}
