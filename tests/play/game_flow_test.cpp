// A game in play: pause freezing a cascade, the score counting up, level-ups, praise, the clock
// of the time mode, and the end of a game reported more than once.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelLayout.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/play/BoxResult.h"
#include "game/progress/DatabaseController.h"
#include "game/shell/core/BoxHelp.h"
#include "game/shell/core/BoxPause.h"
#include "game/shell/core/SceneType.h"
#include "game/shell/core/TopLayer.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

// Swapping (1, 6) with (1, 7) makes a line of three at the top.
const std::vector<std::string> kLine = {"1 5 1 3", "4 1 6 2"};
// A laid-out board scores by its own map's settings.
constexpr const char* kScoring = "score_origin:10\nscore_add_more:10\n";

// Fixture for tests of a whole game. They drive the scene through button presses, drags, award
// calls and advanced time, then read back the labels, the store and the calls made to the host.
// The two helpers below look at effects outside the scene: looping sounds and end-of-game reports.
class GameFlow : public GameSceneTest {
  protected:
    // Looks through the effects that are looping at this moment, so false covers both a warning
    // that has been stopped and one that has not begun. Tests that expect false after a warning
    // therefore check for true first.
    bool warningSounds() const {
        const auto& loops = WAudioControl::getInstance()->getLoopingEffects();
        return std::any_of(loops.begin(), loops.end(), [](const libs::AudioInfo& info) {
            return info.name == "sound/snd_nearly_time_out.mp3";
        });
    }
    // Counts the sendAction calls that mention end_game anywhere in their text. The count runs on
    // across games within a test: a replay followed by a return to the menu gives 1, then 2.
    int endReports() const {
        const auto calls = hostCalls("sendAction");
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.find("end_game") != std::string::npos;
        }));
    }
};

TEST_F(GameFlow, PauseDuringACascadeFreezesTheGameUntilResumed) {
    layout(mapText(8, 8, kLine, kScoring));
    open(2);
    startPlaying();
    dragCells(1, 6, 1, 7);
    // Far enough to be inside the cascade, which the assertion on touch confirms. Without it the
    // freeze below could pass on a board that was already at rest.
    advance(0.3f);
    ASSERT_FALSE(board()->getCanTouch());
    const std::vector<std::string> before = JewelLayout::describe(*board());
    const int score = game()->getTotalScore();
    press(game()->getPauseButton());
    ASSERT_TRUE(TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause));

    // Ten seconds is ample for a cascade to move pieces or add points, so an unchanged board and
    // score mean that it stands still rather than runs slowly.
    advance(10);
    EXPECT_EQ(JewelLayout::describe(*board()), before);
    EXPECT_EQ(game()->getTotalScore(), score);
    EXPECT_FALSE(board()->getCanTouch());

    auto* pause =
        dynamic_cast<BoxPause*>(TopLayer::getInstance()->getDialog(TopLayer::Dialog::Pause));
    ASSERT_NE(pause, nullptr);
    pause->pressResume();
    EXPECT_FALSE(board()->isPaused());
    EXPECT_FALSE(game()->getPauseButton()->isPaused());
    settle();
    EXPECT_TRUE(board()->getCanTouch());
    // A score above the one taken before the pause shows that the interrupted cascade went on and
    // paid out, instead of being dropped on resume.
    EXPECT_GT(game()->getTotalScore(), score);
    EXPECT_FALSE(TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause));
}

TEST_F(GameFlow, ThePauseDialogReplaysShowsHelpOrLeadsToTheModeChoice) {
    const int pause = static_cast<int>(TopLayer::Dialog::Pause);
    GameScene* scene = open(2, 3);
    startPlaying();
    press(scene->getPauseButton());
    advance(0.5f);
    ASSERT_TRUE(pressInDialog(pause, "button/btn_replay.png"));
    advance(1.5f);
    EXPECT_EQ(sceneType(), 4);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 1) << "a classic replay starts afresh";
    EXPECT_EQ(endReports(), 1);
    EXPECT_FALSE(board()->isPaused());

    // The replay put a fresh game in place, so the test plays through the start again and asks
    // game() for the current scene instead of using the earlier pointer.
    startPlaying();
    press(game()->getPauseButton());
    advance(0.5f);
    ASSERT_TRUE(pressInDialog(pause, "button/btn_help2.png"));
    advance(0.5f);
    EXPECT_TRUE(TopLayer::getInstance()->isShown(TopLayer::Dialog::Help));
    EXPECT_FALSE(TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause));
    auto* help = dynamic_cast<BoxHelp*>(TopLayer::getInstance()->getDialog(TopLayer::Dialog::Help));
    ASSERT_NE(help, nullptr);
    // Closing the help goes back to the pause dialog and not to play, so the board has to be
    // paused still. The visit to the help also sends no end report: the total below is 2, one for
    // the replay and one for the menu.
    help->getCloseCallback()();
    advance(0.5f);
    EXPECT_TRUE(TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause)) << "back to the pause";
    EXPECT_TRUE(board()->isPaused());
    ASSERT_TRUE(pressInDialog(pause, "button/btn_menu.png"));
    advance(1.5f);
    EXPECT_EQ(sceneType(), 2);
    EXPECT_EQ(endReports(), 2);
}

TEST_F(GameFlow, TheScoreCountsUpAndClassicLevelsUnlockColours) {
    DatabaseController::getInstance()->setHighScore(2, 1200);
    GameScene* scene = open(2);
    startPlaying();
    scene->_addScore(1000);
    advance(0.3f);
    // The label trails the real score: 0.3 s after the award it is strictly between 0 and 1000,
    // and by 0.7 s it has arrived.
    const int halfway = std::stoi(scene->getScoreLabel()->getString());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1000);
    advance(0.4f);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "1000");
    // 1000 is below the stored best of 1200, so the best on show has not moved yet.
    EXPECT_EQ(scene->getHighScoreLabel()->getString(), "1200");
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 1);

    // Reaching the level's score exactly is enough in the classic mode.
    scene->_addScore(500);
    // The level changes within the award call itself, with no time advanced, although the score
    // label still has to count up to 1500.
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 2);
    const auto& colours = board()->getListType();
    EXPECT_NE(std::find(colours.begin(), colours.end(), 6), colours.end());
    advance(0.7f);
    // The best on show follows the score past it; the stored best waits for the end.
    EXPECT_EQ(scene->getHighScoreLabel()->getString(), "1500");
    EXPECT_EQ(DatabaseController::getInstance()->getHighScore(2), 1200);
}

TEST_F(GameFlow, PraiseGrowsOneWordAtATimeWithinAMove) {
    GameScene* scene = open(2);
    startPlaying();
    // The classic words come at 250, 500, 900 and 1500 points in one move.
    scene->_addScore(600);
    // 600 points pass both 250 and 500, yet one award brings one word, so the second is held back.
    EXPECT_EQ(countOnBackground("text/text_cool.png"), 1);
    EXPECT_EQ(countOnBackground("text/text_great.png"), 0) << "one word per award";
    // The move now stands at 610. That crosses no new threshold, but any further award releases
    // the word owed since 500.
    scene->_addScore(10);
    EXPECT_EQ(countOnBackground("text/text_great.png"), 1);
    // 910 points pass 900, and the 600 after that makes 1510, past 1500. The number expected is
    // how many nodes on the background carry the image, not how many words were said.
    scene->_addScore(300);
    EXPECT_EQ(countOnBackground("text/text_excellence.png"), 2);
    scene->_addScore(600);
    EXPECT_EQ(countOnBackground("text/text_perfect.png"), 10);
    scene->_addScore(5000);
    EXPECT_EQ(countOnBackground("text/text_perfect.png"), 10) << "four words at most";
    advance(3);
    EXPECT_EQ(countOnBackground("text/text_perfect.png"), 0);

    // A new move starts from nothing.
    scene->_actionGameType(1);
    scene->_addScore(100);
    EXPECT_EQ(countOnBackground("text/text_cool.png"), 0);
    scene->_addScore(150);
    EXPECT_EQ(countOnBackground("text/text_cool.png"), 1);
}

TEST_F(GameFlow, TimeLevelUpsRefillTheClockAndTheLastTenSecondsWarn) {
    GameScene* scene = open(3);
    startPlaying();
    advance(20);
    const double left = *scene->getState().time;
    // 23 s are gone although 20 were advanced here: the clock already runs during the start
    // sequence, which accounts for the other 3.
    EXPECT_NEAR(left, 60 - 20 - 3, 0.3);

    // The level's score must be passed, not only reached.
    scene->_addScore(2000);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 1);
    scene->_addScore(1);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 2);
    EXPECT_EQ(scene->getLevelLabel()->getString(), "2");
    advance(0.3f);
    EXPECT_NEAR(*scene->getState().time, 55, 0.3) << "level 2 holds 55 s, all refilled";

    // About 9.5 s remain. The label drops the fraction and reads 0:09, which is inside the last
    // ten seconds, so the red text, the looping sound and the tagged action on the bar are all
    // due.
    advance(45.5f);
    EXPECT_EQ(scene->getClockLabel()->getString(), "0:09");
    EXPECT_EQ(scene->getClockLabel()->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_TRUE(warningSounds());
    EXPECT_NE(scene->getTimeBar()->getActionByTag(GameScene::kTagClockWarning), nullptr);

    scene->_addTimer();  // a clock piece: 5 s more
    advance(0.3f);
    EXPECT_EQ(scene->getClockLabel()->getString(), "0:14");
    // Going back above ten seconds has to undo the warning as well as change the number.
    EXPECT_FALSE(warningSounds());
    EXPECT_EQ(scene->getClockLabel()->getTextColor(), engine::Color4B(255, 255, 255, 255));

    // Slightly over 14 s were left, so 14 more leave a fraction of a second and no result; the
    // next second uses it up.
    advance(14);
    EXPECT_EQ(scene->getBoxResult(), nullptr);
    advance(1);
    ASSERT_NE(scene->getBoxResult(), nullptr);
    EXPECT_EQ(scene->getState().result, "lost");
    EXPECT_EQ(scene->getBoxResult()->getTitle(), "GAME OVER TIME UP");
    EXPECT_EQ(DatabaseController::getInstance()->getHighScore(3), 2001);
}

TEST_F(GameFlow, NoAllowanceOrNoClockBonusAddsNoTime) {
    // Level 1 has 60 s, level 2 has no entry, and time_add is 0. The file is put in place before
    // the game opens.
    putAsset("config/config_chronos.txt",
             "// MAP-MODE\nitem_1:1\nitem_2:1\nitem_3:1\nitem_4:1\nitem_5:1\nscore_origin:10\n"
             "max_time_level_1:60\nscore_level_1:100\nmax_level:5\ntime_add:0\n");
    GameScene* scene = open(3);
    startPlaying();
    advance(10);
    // Taken just before the two calls, so the later check measures them alone: the half second
    // that passes is the whole change.
    const double left = *scene->getState().time;
    scene->_addTimer();     // a clock piece, but no bonus set
    scene->_addScore(101);  // level 2, which has no allowance
    advance(0.5f);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 2);
    EXPECT_NEAR(*scene->getState().time, left - 0.5, 0.1);
}

// Level 3 has no allowance and level 4 a negative one: neither adds time, a clock piece there
// adds none either, and the clock runs on from level 2's allowance until it runs out.
TEST_F(GameFlow, ALevelWithoutAllowanceKeepsTheClockRunning) {
    putAsset("config/config_chronos.txt",
             "// MAP-MODE\nitem_1:1\nitem_2:1\nitem_3:1\nitem_4:1\nitem_5:1\nscore_origin:10\n"
             "max_time_level_1:60\nmax_time_level_2:50\nmax_time_level_3:0\n"
             "max_time_level_4:-5\nscore_level_1:100\nscore_level_2:200\nscore_level_3:300\n"
             "max_level:5\ntime_add:5\n");
    GameScene* scene = open(3);
    startPlaying();
    scene->_addScore(101);
    // Level 2 starts at 50 s. The 10.2 s cost it only about 10, because the countdown is held up
    // briefly while the clock refills.
    advance(10.2f);
    ASSERT_EQ(GameDefine::getInstance()->getLevelGame(), 2);
    EXPECT_NEAR(*scene->getState().time, 40, 0.1);

    // The awards add up to 101, 201 and 301, each one point past the level scores of 100, 200 and
    // 300, since a score must be passed in this mode.
    scene->_addScore(100);  // level 3
    ASSERT_EQ(GameDefine::getInstance()->getLevelGame(), 3);
    scene->_addTimer();
    advance(5.5f);
    EXPECT_NEAR(*scene->getState().time, 34.5, 0.1) << "level 2's allowance still measures it";
    EXPECT_EQ(scene->getClockLabel()->getString(), "0:34");

    scene->_addScore(100);  // level 4
    ASSERT_EQ(GameDefine::getInstance()->getLevelGame(), 4);
    scene->_addTimer();
    advance(5);
    EXPECT_NEAR(*scene->getState().time, 29.5, 0.1);
    // 29.5 s less 29.3 leaves about 0.2 s and no result yet; the 0.4 s after it takes the clock
    // past zero.
    advance(29.3f);
    EXPECT_EQ(scene->getBoxResult(), nullptr);
    advance(0.4f);
    ASSERT_NE(scene->getBoxResult(), nullptr);
    EXPECT_EQ(scene->getBoxResult()->getTitle(), "GAME OVER TIME UP");
}

TEST_F(GameFlow, TimeRunningOutMidCascadeEndsOnceTheBoardSettles) {
    putAsset("config/config_chronos.txt",
             "// MAP-MODE\nitem_1:1\nitem_2:1\nitem_3:1\nitem_4:1\n"
             "item_5:1\nscore_origin:10\nmax_time_level_1:2\n");
    layout(mapText(8, 8, kLine, kScoring));
    GameScene* scene = open(3);
    // startPlaying is left out because its 3 s or so would use up the whole 2 s clock. The drag
    // comes at 1.7 s and the next 0.5 s reaches 2.2, so time runs out while the pieces are still
    // moving.
    advance(1.7f);
    dragCells(1, 6, 1, 7);
    advance(0.5f);
    EXPECT_TRUE(board()->getEndGamed());
    EXPECT_EQ(scene->getBoxResult(), nullptr) << "the cascade finishes first";
    settle();
    ASSERT_NE(scene->getBoxResult(), nullptr);
    EXPECT_EQ(endReports(), 1);
    // The stored best equals the final total, so points earned by the cascade after the time ran
    // out are counted too.
    EXPECT_EQ(DatabaseController::getInstance()->getHighScore(3), scene->getTotalScore());
}

TEST_F(GameFlow, AGameTheBoardEndsStopsItsClockAtTheResult) {
    GameScene* scene = open(3);
    startPlaying();
    // With the start sequence about 52 of the 60 s are gone, so the warning is on when the board
    // ends the game.
    advance(49);
    ASSERT_TRUE(warningSounds());
    scene->_endGameNormal();  // no move left, with time still on the clock
    ASSERT_NE(scene->getBoxResult(), nullptr);
    const std::string shown = scene->getClockLabel()->getString();
    // Longer than the 8 s or so left. A clock still running would reach zero here, changing the
    // label and risking a second end report.
    advance(30);
    EXPECT_FALSE(warningSounds());
    EXPECT_EQ(scene->getClockLabel()->getString(), shown);
    EXPECT_EQ(endReports(), 1);
}

TEST_F(GameFlow, TheBackKeyOnTheResultLeadsWhereItsMenuButtonLeads) {
    // A full key stroke, press and release, then one frame for the scene to act on it.
    const auto backKey = [this] {
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, true);
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, false);
        frames(1);
    };
    GameScene* scene = open(2);
    startPlaying();
    scene->_endGameNormal();
    ASSERT_NE(scene->getBoxResult(), nullptr);
    advance(1);
    // One second after the result opens the key must do nothing: it neither leaves the game nor
    // brings up the pause dialog. About 3 s after the opening the same key is accepted.
    backKey();  // before its buttons take touches
    advance(1.5f);
    EXPECT_EQ(sceneType(), SCENE_TYPE_GAME);
    EXPECT_FALSE(TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause));
    advance(0.5f);
    backKey();
    advance(1.5f);
    EXPECT_EQ(sceneType(), SCENE_TYPE_CHOOSE);
}

TEST_F(GameFlow, TwoEndReportsInOneFrameOpenOneResultAndWriteOnce) {
    GameScene* scene = open(2);
    startPlaying();
    scene->_addScore(300);
    scene->_endGameNormal();  // no move left ...
    scene->_endGameNormal();  // ... and a second report in the same frame
    // No time has been advanced, so the result, the single report and the stored best all have to
    // exist as soon as the calls return.
    BoxResult* result = scene->getBoxResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(endReports(), 1);
    EXPECT_EQ(DatabaseController::getInstance()->getHighScore(2), 300);
    // Written before the buttons take touches.
    for (WButtonSprite* button : result->getButtons()) {
        EXPECT_FALSE(button->isTouchEnabled());
    }
    advance(3);
    // The same pointer as before: the second report did not replace the result with another.
    EXPECT_EQ(scene->getBoxResult(), result);
    EXPECT_EQ(result->getTitle(), "GAME OVER NO MORE MOVES");
    EXPECT_EQ(result->getLabel(1)->getString(), "300");
    EXPECT_EQ(result->getLabel(3)->getString(), "300");
}

}  // namespace
}  // namespace tessaro::testing
