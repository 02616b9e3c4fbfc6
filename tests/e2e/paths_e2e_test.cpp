// Every path through the game that matters, each kept as a script in tests/e2e/scripts and run
// by the real program headless. The checks read the `state` lines and the saved store, never
// pixels; each path is played twice and must print the same lines both times.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

using namespace tessaro::e2e;

// Plays a kept script twice from the same empty store; both runs must pass and agree.
GameRun playReproducibly(const TempDir& dir, const std::string& name, unsigned seed = 7,
                         const std::string& more = "") {
    GameRun run = playScript(dir, name, seed, more);
    EXPECT_EQ(run.program.exitCode, 0) << name << "\n" << run.program.output;
    TempDir again;
    const GameRun repeat = playScript(again, name, seed, more);
    EXPECT_EQ(repeat.states, run.states) << name << " played differently the second time";
    return run;
}

TEST(Paths, HomeLeadsToEveryModeAndBack) {
    TempDir dir;
    const GameRun run = playReproducibly(dir, "modes.txt");
    ASSERT_EQ(run.states.size(), 7u) << run.program.output;
    EXPECT_EQ(run.states[0], R"({"scene":1,"dialog":"none"})");
    EXPECT_EQ(run.states[1], R"({"scene":2,"dialog":"none"})");
    EXPECT_EQ(run.states[2], R"({"scene":3,"dialog":"none"})");
    for (int mode = 2; mode <= 4; ++mode) {
        const std::string& game = run.states[static_cast<std::size_t>(mode + 1)];
        EXPECT_EQ(numberOf(game, "scene"), 4) << game;
        EXPECT_EQ(numberOf(game, "mode"), mode) << game;
        EXPECT_EQ(fieldOf(game, "result"), "\"none\"") << game;
    }
    EXPECT_NE(fieldOf(run.states[4], "time"), "");
    EXPECT_NE(fieldOf(run.states[5], "catch"), "");
    EXPECT_EQ(run.states[6], R"({"scene":1,"dialog":"none"})");
}

TEST(Paths, AMissionWonKeepsItsStarsAndOpensTheNextLevel) {
    TempDir dir;
    const GameRun run = playReproducibly(dir, "mission_won.txt");
    ASSERT_EQ(run.states.size(), 3u) << run.program.output;
    EXPECT_EQ(fieldOf(run.states[0], "moves"), "15");  // mission 1 as shipped
    EXPECT_EQ(fieldOf(run.states[1], "result"), "\"won\"") << run.states[1];
    EXPECT_EQ(fieldOf(run.states[1], "quests"), R"({"1":0,"2":0})");
    const int stars = numberOf(run.states[1], "stars");
    EXPECT_GE(stars, 1);
    EXPECT_EQ(numberOf(run.states[2], "level"), 2) << run.states[2];
    EXPECT_EQ(fieldOf(run.states[2], "result"), "\"none\"");

    const std::string saved = saveDump(dir);
    EXPECT_EQ(numberOf(saved, "XL_LEVEL_NOW"), 2) << saved;
    EXPECT_EQ(numberOf(saved, "XL_STAR_1"), stars) << saved;
}

// The built content with mission 1 replaced: three moves for a quest of 99 red pieces.
void putHopelessMission(const TempDir& dir) {
    const char* assets = std::getenv("TESSARO_ASSETS");
    ASSERT_NE(assets, nullptr) << "the tests run with TESSARO_ASSETS set";
    const std::filesystem::path built = assets;
    const std::filesystem::path root = dir.path() + "assets";
    std::filesystem::create_directories(root / "Resources_en");
    std::filesystem::create_directory_symlink(built / "Resources_origin",
                                              root / "Resources_origin");
    for (const auto& entry : std::filesystem::directory_iterator(built / "Resources_en")) {
        std::filesystem::create_symlink(entry.path(),
                                        root / "Resources_en" / entry.path().filename());
    }
    // A plain map in a search path wins over the shipped, enciphered one.
    dir.put("assets/Resources_en/map/map1.txt",
            "// MAP-MODE\nwidth:7\nheight:6\nturn_play:3\nstar_2:1\nstar_3:2\n"
            "item_1:1\nitem_2:1\nitem_3:1\nitem_4:1\nitem_5:1\nitem_6:0\nitem_7:0\n"
            "drop_enable:0\n// MAP-QUEST\n1:99\n");
}

TEST(Paths, AMissionLostUnlocksNothing) {
    TempDir dir;
    putHopelessMission(dir);
    const GameRun run =
        playReproducibly(dir, "mission_lost.txt", 7, "--assets '" + dir.path() + "assets'");
    ASSERT_EQ(run.states.size(), 3u) << run.program.output;
    EXPECT_EQ(fieldOf(run.states[0], "dialog"), "\"quest\"") << run.states[0];
    EXPECT_EQ(fieldOf(run.states[1], "result"), "\"lost\"") << run.states[1];
    EXPECT_EQ(fieldOf(run.states[1], "moves"), "0");
    EXPECT_EQ(fieldOf(run.states[1], "dialog"), "\"result\"");
    EXPECT_EQ(run.states[2], R"({"scene":2,"dialog":"none"})");

    const std::string saved = saveDump(dir);
    EXPECT_LE(numberOf(saved, "XL_LEVEL_NOW"), 1) << saved;
    EXPECT_EQ(fieldOf(saved, "XL_STAR_1"), "") << saved;
}

// Classic, time and special games played to their ends; each keeps its best result.
TEST(Paths, EndlessModesPlayToTheirEndAndKeepTheBest) {
    struct Case {
        const char* script;
        int mode;
        const char* best;  // the saved best, and the state key it comes from
        const char* from;
    } cases[] = {
        {"classic_end.txt", 2, "XL_HIGHSCORE_2", "score"},
        {"time_out.txt", 3, "XL_HIGHSCORE_3", "score"},
        {"special_escape.txt", 4, "XL_HIGHSCORE_4", "catch"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const GameRun run = playReproducibly(dir, c.script);
        ASSERT_FALSE(run.states.empty()) << c.script << run.program.output;
        const std::string& end = run.states.back();
        EXPECT_EQ(numberOf(end, "mode"), c.mode) << end;
        EXPECT_EQ(fieldOf(end, "result"), "\"lost\"") << end;
        EXPECT_GT(numberOf(end, c.from), 0) << end;
        EXPECT_EQ(numberOf(saveDump(dir), c.best), numberOf(end, c.from)) << c.script;
    }
}

TEST(Paths, TheTimeModeEndsWhenItsClockRunsOut) {
    TempDir dir;
    const GameRun run = playScript(dir, "time_out.txt");
    ASSERT_EQ(run.states.size(), 2u) << run.program.output;
    EXPECT_GT(std::stod(fieldOf(run.states[0], "time")), 50) << run.states[0];
    EXPECT_EQ(fieldOf(run.states[1], "time"), "0.0") << run.states[1];
}

TEST(Paths, PauseOpensHelpAndTheBackKeyLeadsBackIntoTheGame) {
    TempDir dir;
    const GameRun run = playReproducibly(dir, "pause_help.txt");
    ASSERT_EQ(run.states.size(), 5u) << run.program.output;
    const char* dialogs[] = {"\"pause\"", "\"help\"", "\"pause\"", "\"none\"", "\"none\""};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fieldOf(run.states[i], "dialog"), dialogs[i]) << run.states[i];
    }
    // Paused, the game stood still; resumed, it takes moves again.
    EXPECT_EQ(fieldOf(run.states[0], "score"), fieldOf(run.states[3], "score"));
    EXPECT_GT(numberOf(run.states[4], "score"), numberOf(run.states[3], "score"));
}

TEST(Paths, SettingsSwitchedOffStayOffAtTheNextRun) {
    TempDir dir;
    const GameRun off = playScript(dir, "settings_off.txt");
    ASSERT_EQ(off.program.exitCode, 0) << off.program.output;
    std::string saved = saveDump(dir);
    EXPECT_EQ(fieldOf(saved, "KEY_BACKGROUND_VL"), "0") << saved;
    EXPECT_EQ(fieldOf(saved, "KEY_SOUND_VL"), "0") << saved;
    // The next run finds both switches off (it can press only the off pictures) and turns
    // them on again.
    const GameRun next = playScript(dir, "settings_still_off.txt");
    ASSERT_EQ(next.program.exitCode, 0) << next.program.output;
    saved = saveDump(dir);
    EXPECT_EQ(fieldOf(saved, "KEY_BACKGROUND_VL"), "1") << saved;
    EXPECT_EQ(fieldOf(saved, "KEY_SOUND_VL"), "1") << saved;
}

TEST(Paths, AnAchievementIsClaimedOnce) {
    TempDir dir;
    const GameRun claim = playReproducibly(dir, "achievement_claim.txt");
    std::string saved = saveDump(dir);
    EXPECT_EQ(fieldOf(saved, "XL_DATA_ACHIEVEMENT_0"), "\"1900|1|1\"") << saved;
    EXPECT_EQ(fieldOf(saved, "XL_DATA_ACHIEVEMENT_1"), "\"2300|1|0\"") << saved;
    const int stock = numberOf(saved, "XL_SPECIAL_COUNT");
    EXPECT_GT(stock, 0) << saved;
    // At the next run the first claim button is the second achievement's, which pays
    // nothing (a median game takes it): the stock stays, so the first paid no more.
    const GameRun again = playScript(dir, "achievement_again.txt");
    ASSERT_EQ(again.program.exitCode, 0) << again.program.output;
    saved = saveDump(dir);
    EXPECT_EQ(fieldOf(saved, "XL_DATA_ACHIEVEMENT_0"), "\"1900|1|1\"") << saved;
    EXPECT_EQ(fieldOf(saved, "XL_DATA_ACHIEVEMENT_1"), "\"2300|1|1\"") << saved;
    EXPECT_EQ(numberOf(saved, "XL_SPECIAL_COUNT"), stock) << saved;
}

TEST(Paths, AutoplayFailsWithALineWhileTheQuestDialogStaysUp) {
    TempDir dir;
    const GameRun run = playText(dir,
                                 "expect-scene 1\npress button/btn_play.png\nexpect-scene 2\n"
                                 "press item/btn_mission.png\nexpect-scene 3\n"
                                 "press item/item_level_open.png\nexpect-scene 4\nautoplay 5\n");
    EXPECT_EQ(run.program.exitCode, 1);
    EXPECT_NE(run.program.output.find("script line 8: autoplay failed: the board took no move"),
              std::string::npos)
        << run.program.output;
}

}  // namespace
