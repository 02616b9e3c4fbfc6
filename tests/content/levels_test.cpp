// Every built mission map, run through the level checker the way a designer would: a map that
// can start without a possible move, or carries a mistake the game would pass over in silence,
// fails the build here instead of in a player's hands.
#include <gtest/gtest.h>

#include <cstdlib>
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

namespace {

struct MapPlay {
    double winRate = 0;
    double movesLeft = 0;
    double emptyShare = 0;
};

double numberAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size() + 3);
}

}  // namespace

TEST(Levels, TheBotsCurveRisesFromEasyToHardInBlocksOfTen) {
    // The bot plays every mission a few times with fixed seeds (so the figures are the same on
    // every run); the table in docs/ has the full measurement.
    ASSERT_FALSE(content_test::assetRoot().empty());
    std::string command = "cd '" + (content_test::assetRoot() / "Resources_origin").string() +
                          "' && TESSARO_ASSETS='" + content_test::assetRoot().string() + "' '" +
                          TESSARO_TOOL "' playtest";
    for (int level = 1; level <= 60; ++level) {
        command += " map/map" + std::to_string(level) + ".txt";
    }
    const auto run = tessaro::testing::runCommand(command + " --games 5 --seed 1 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<MapPlay> plays;
    std::size_t start = 0;
    for (std::size_t end; (end = run.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = run.output.substr(start, end - start);
        plays.push_back({numberAfter(line, "win_rate"), numberAfter(line, "moves_left"),
                         numberAfter(line, "empty_share")});
    }
    ASSERT_EQ(plays.size(), 60u) << run.output;
    std::vector<double> blocks;
    for (std::size_t first = 0; first < plays.size(); first += 10) {
        double wins = 0;
        for (std::size_t i = first; i < first + 10; ++i) {
            wins += plays[i].winRate;
        }
        blocks.push_back(wins / 10);
    }
    EXPECT_GE(blocks.front(), 0.8) << "the first missions are for everyone";
    EXPECT_LE(blocks.back(), blocks.front() - 0.1) << "the last missions are a challenge";
    EXPECT_GE(blocks.back(), 0.4) << "but not out of reach";
    for (std::size_t level = 0; level < plays.size(); ++level) {
        // A board that keeps cells empty plays smaller than it looks.
        EXPECT_LE(plays[level].emptyShare, 0.05) << "mission " << level + 1;
    }
    for (std::size_t b = 1; b < blocks.size(); ++b) {
        EXPECT_LE(blocks[b], blocks[b - 1] + 0.1)
            << "block " << b + 1 << " is easier than the last";
        EXPECT_GE(blocks[b], blocks[b - 1] - 0.25) << "block " << b + 1 << " is a cliff";
    }
}
