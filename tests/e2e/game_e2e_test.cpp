// The desktop program end to end, as a tester drives it: the real start-up on the built content,
// the screens through their buttons, a game through real drags, and the script's own failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

using tessaro::e2e::stateLines;
using tessaro::testing::ProgramRun;

// Returns only the program result and drops the state lines playText has already gathered, so
// callers run stateLines on the output again. The seed is always 7, which lets two calls with the
// same script be compared. The script, screenshots and data folder all land in dir, so a test that
// needs a fresh start needs its own TempDir.
ProgramRun play(const TempDir& dir, const std::string& script, const std::string& more = "") {
    return tessaro::e2e::playText(dir, script, 7, more).program;
}

// Gives -1 when the line has no score, so a check for more than 0 also fails on a state line taken
// outside a game.
int scoreOf(const std::string& state) {
    return tessaro::e2e::numberOf(state, "score");
}

// From the loading screen to home, ready for touches.
constexpr const char* kToHome = "expect-scene 1\n";

TEST(Game, EachScreenLeadsToTheNextThroughItsButtons) {
    TempDir dir;
    // The first state stands before kToHome's expect-scene 1, so it catches the loading screen,
    // scene 0. The press on item_level_open.png gives no number, which works only while a single
    // open level is on show, as on an empty data folder.
    const std::string script = std::string("state\n") + kToHome +
                               "press button/btn_play.png\nexpect-scene 2\n"
                               "press item/btn_mission.png\nexpect-scene 3\nstate\n"
                               "press item/item_level_open.png\nexpect-scene 4\nstate\n"
                               "press button/btn_resume.png\nwait 4\npress button/btn_pause.png\n"
                               "expect-dialog pause\nstate\n"
                               "key back\nexpect-dialog none\nkey back\nexpect-dialog pause\n"
                               "press button/btn_menu.png\nexpect-scene 2\nexpect-dialog none\n"
                               "quit\n";
    const ProgramRun run = play(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> states = stateLines(run.output);
    // An ASSERT, because the checks below index up to states[3] and would read past the end of a
    // shorter list.
    ASSERT_EQ(states.size(), 4u) << run.output;
    EXPECT_EQ(states[0], "{\"scene\":0,\"dialog\":\"none\"}");
    EXPECT_EQ(states[1], "{\"scene\":3,\"dialog\":\"none\"}");
    // Searched for a part, not compared whole: in a game the line carries more fields than scene
    // and dialog, and these are the ones that show the first mission opened.
    EXPECT_NE(states[2].find("\"mode\":1,\"level\":1"), std::string::npos) << states[2];
    EXPECT_NE(states[3].find("\"dialog\":\"pause\""), std::string::npos) << states[3];
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "data/UserDefault.sqlite"));
}

TEST(Game, TheGameServiceButtonsShowTheDesktopsOwnViews) {
    TempDir dir;
    const ProgramRun run = play(dir, std::string(kToHome) +
                                         "press button/btn_play.png\nexpect-scene 2\nwait 1.5\n"
                                         "press button/btn_leaderboard.png\n"
                                         "press button/btn_archievement.png\nwait 0.5\n"
                                         "expect-dialog achievements\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The doubled backslash makes this the four characters \x0a in the output: the program prints
    // the notice's line break escaped, so the notice stays on one line. The zeros and MISSION 1
    // are the figures of an empty data folder.
    EXPECT_NE(run.output.find("notice: BESTS: CLASSIC 0, TIME 0, BUTTERFLIES 0\\x0aMISSION 1"),
              std::string::npos)
        << run.output;
}

TEST(Game, TheBackKeyClosesDialogsAndLeadsBackToHome) {
    TempDir dir;
    const std::string script = std::string(kToHome) +
                               "press button/btn_play.png\nexpect-scene 2\n"
                               "press item/btn_mission.png\nexpect-scene 3\n"
                               "key back\nexpect-scene 2\nkey back\nexpect-scene 1\n"
                               "press button/btn_default.png\nwait 0.3\n"
                               "press button/btn_help.png\nexpect-dialog help\nkey back\n"
                               "expect-dialog none\n"  // the next press waits for the dim to clear
                               "press button/btn_credit.png\nexpect-dialog credit\nstate\n"
                               "key back\nexpect-dialog none\nstate\nquit\n";
    const ProgramRun run = play(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> states = stateLines(run.output);
    ASSERT_EQ(states.size(), 2u) << run.output;
    // The dialog changes while the scene stays 1, so the back key that follows has to close the
    // dialog without leaving home.
    EXPECT_EQ(states[0], "{\"scene\":1,\"dialog\":\"credit\"}");
    EXPECT_EQ(states[1], "{\"scene\":1,\"dialog\":\"none\"}");
}

TEST(Game, AutoplayScoresAndTheSameSeedPlaysTheSameGame) {
    const std::string start = std::string(kToHome) +
                              "press button/btn_play.png\nexpect-scene 2\n"
                              "press item/btn_classic.png\nexpect-scene 4\nwait 4\n";
    TempDir dir;
    const ProgramRun run = play(dir, start + "autoplay 8\nstate\nshot board\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> states = stateLines(run.output);
    ASSERT_EQ(states.size(), 1u) << run.output;
    EXPECT_GT(scoreOf(states[0]), 0) << states[0];
    // The script's "shot board" writes board.png into the screenshot folder, which is dir itself.
    // If the file is missing, file_size throws and the test fails as well.
    EXPECT_GT(std::filesystem::file_size(dir.path() + "board.png"), 0u);

    // A second, empty folder keeps the first game's saved data out of the repeat. Only the shot is
    // left out of its script, and the whole state lines must match, not just the score.
    TempDir again;
    const ProgramRun repeat = play(again, start + "autoplay 8\nstate\nquit\n");
    EXPECT_EQ(stateLines(repeat.output), states);
}

TEST(Game, ARunPacedByTheClockPlaysTheSameGameAsOneFlatOut) {
    // Paced by real time, the loop sleeps until the next step that can change anything and then
    // runs every step due: the rules see the same steps as a run that steps back to back.
    const std::string script = std::string(kToHome) +
                               "press button/btn_play.png\nexpect-scene 2\n"
                               "press item/btn_classic.png\nexpect-scene 4\nwait 2\n"
                               "autoplay 3\nstate\nquit\n";
    TempDir paced;
    // Built by hand because playText always passes --fixed-step, the very option this run must go
    // without. The seed has to stay 7, the one play uses, or the two games would differ.
    const ProgramRun run = tessaro::testing::runCommand(
        "'" KELM_TESSARO "' --headless --seed 7 --script '" + paced.put("script.txt", script) +
        "' --data '" + paced.path() + "data' 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    TempDir flat;
    const std::vector<std::string> states = stateLines(run.output);
    ASSERT_EQ(states.size(), 1u) << run.output;
    EXPECT_EQ(stateLines(play(flat, script).output), states);
}

TEST(Game, TwoBackKeysOnHomeEndTheProgram) {
    TempDir dir;
    // There is no quit here: the back keys must end the program. The first two are 2.5 seconds
    // apart, the last two 1 second apart, and the closing state must never be printed, so one line
    // is expected, not two.
    const ProgramRun run = play(dir, std::string(kToHome) +
                                         "key back\nwait 2.5\nstate\nkey back\nwait 1\n"
                                         "key back\nwait 1\nstate\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(stateLines(run.output), std::vector<std::string>{R"({"scene":1,"dialog":"none"})"})
        << "one back key, or two far apart, keeps the game open\n"
        << run.output;
}

TEST(Game, OtherFramesKeepEveryMenuScreenUsable) {
    // Each size starts on its own empty folder.
    for (const char* frame : {"768x1024", "720x1560"}) {
        TempDir dir;
        const std::string script = std::string(kToHome) +
                                   "press button/btn_play.png\nexpect-scene 2\n"
                                   "press item/btn_mission.png\nexpect-scene 3\n"
                                   "press button/btn_back.png\nexpect-scene 2\n"
                                   "press item/btn_special_mode.png\nexpect-scene 4\nquit\n";
        const ProgramRun run = play(dir, script, std::string("--window ") + frame);
        // The script does the checking: a press that finds no button or a wrong scene makes the
        // program exit with 1. An EXPECT lets the second size run even if the first fails.
        EXPECT_EQ(run.exitCode, 0) << frame << "\n" << run.output;
    }
}

TEST(Game, AFailingScriptLineExitsOneWithOneLine) {
    // Script lines count from 1, blank-free here: in the last case the sixth line is the press on
    // the locked levels. Its count of 11 holds for a folder with no progress saved, which is why
    // each case gets a new one.
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"wait 0.1\nfly 3\nquit\n", "script line 2: unknown command \"fly\""},
        {"expect-scene 1\npress button/btn_nothing.png\n",
         "script line 2: press failed: no visible, touchable button shows button/btn_nothing.png"},
        {"expect-scene 1\nexpect-scene 3\n",
         "script line 2: expect-scene failed: on show: scene 1"},
        {"expect-scene 1\npress button/btn_play.png\nexpect-scene 2\n"
         "press item/btn_mission.png\nexpect-scene 3\npress item/item_level_lock.png\n",
         "script line 6: press failed: 11 buttons show item/item_level_lock.png; say which (1 to "
         "11)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProgramRun run = play(dir, c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script;
        // The added line break pins the end of the message, so extra text after it on the same
        // line fails the check.
        EXPECT_NE(run.output.find(std::string(c.line) + "\n"), std::string::npos)
            << c.script << run.output;
    }
}

}  // namespace
