// Every built mission map, run through the level checker the way a designer would: a map that
// can start without a possible move, or carries a mistake the game would pass over in silence,
// fails the build here instead of in a player's hands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/content/Manifest.h"
#include "tests/support/ProgramRun.h"

namespace {

// The maps by the names the game asks for; release builds ship them enciphered as ".pack", and
// the tool finds those through the game's own file access.
std::vector<std::string> missionMaps() {
    std::vector<std::string> maps;
    for (const auto& entry : content_test::readManifests()) {
        if (entry.folder == "Resources_origin" && entry.name.rfind("map/", 0) == 0) {
            maps.push_back(entry.name);
        }
    }
    return maps;
}

tessaro::testing::ProgramRun checkLevels(const std::vector<std::string>& maps) {
    std::string command = "cd '" + (content_test::assetRoot() / "Resources_origin").string() +
                          "' && '" TESSARO_TOOL "' level";
    for (const std::string& map : maps) {
        command += " '" + map + "'";
    }
    command += " 2>&1";
    return tessaro::testing::runCommand(command);
}

TEST(Levels, EveryMissionMapPassesTheLevelChecker) {
    ASSERT_FALSE(content_test::assetRoot().empty());
    const std::vector<std::string> maps = missionMaps();
    ASSERT_GE(maps.size(), 60u);
    const auto run = checkLevels(maps);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
