#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/board/JewelMoveDriver.h"

#include "tests/support/BoardTest.h"

using tessaro::testing::BoardTest;

namespace {

// The frame of the first call of `slot` (with `args`, when given) counted from `start`; -1 when
// it never came.
long framesUntil(const JewelCallbackLog& log, const std::string& slot, unsigned long long start,
                 const std::string& args = "") {
    for (const auto& entry : log.entries()) {
        if (entry.slot == slot && (args.empty() || entry.args == args)) {
            return static_cast<long>(entry.frame - start);
        }
    }
    return -1;
}

}  // namespace

TEST_F(BoardTest, SwapWithoutALineGoesBackAndGivesInputBack) {
    build(mapText(3, 3, {"1 2 3", "4 5 6", "7 1 2"}));
    JewelItem* moved = board->getItem(0, 0);
    const engine::Vec2 from = moved->getPosition();
    tapCell(0, 0);
    const unsigned long long start = director().getTotalFrames();
    touchDown(cellPoint(1, 0));
    touchUp(cellPoint(1, 0));
    EXPECT_FALSE(board->getCanTouch());
    EXPECT_EQ(board->getItem(1, 0), moved);
    frames(11);
    EXPECT_EQ(board->getItem(1, 0), moved) << "the swap takes 0.2 s";
    frames(1);
    EXPECT_EQ(board->getItem(0, 0), moved) << "then the pieces go back";
    frames(11);
    EXPECT_FALSE(board->getCanTouch());
    frames(1);
    EXPECT_TRUE(board->getCanTouch());
    EXPECT_EQ(moved->getPosition(), from);
    EXPECT_EQ(framesUntil(log, "callbackActionGameType", start, "[1]"), 24);
    EXPECT_EQ(log.argsOf("callbackActionGameType"), (std::vector<std::string>{"[2]", "[1]"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 2 3", "4 5 6", "7 1 2"}));
    EXPECT_EQ(log.count("callbackAddMoved"), 0);
}

TEST_F(BoardTest, LineOfThreeScoresAndReportsItsColour) {
    build(mapText(3, 3, {"2 3 6", "5 6 5", "6 5 5"}, "score_origin:10\nscore_add_more:5\n"));
    board->queueRefillTypes({1, 2, 3});
    tapCell(0, 1);
    const unsigned long long start = director().getTotalFrames();
    touchDown(cellPoint(0, 0));
    touchUp(cellPoint(0, 0));
    settle();
    EXPECT_EQ(log.argsOf("callbackAddScore"), (std::vector<std::string>{"[10]", "[15]", "[20]"}));
    // Swap 0.2 s, destruction 0.2 s later, and each score 0.2 s after its label shows.
    EXPECT_EQ(framesUntil(log, "callbackAddScore", start), 36);
    EXPECT_EQ(log.argsOf("callbackSubQuest"),
              (std::vector<std::string>{"[5,0.000,1]", "[5,0.000,1]", "[5,0.000,1]"}));
    EXPECT_EQ(log.count("callbackAddMoved"), 1);
    EXPECT_TRUE(board->getCanTouch());
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 2 3", "2 3 6", "6 6 5"}));
}

TEST_F(BoardTest, LevelBonusRaisesTheShownPointsAndWhatIsReported) {
    build(mapText(3, 3, {"2 3 6", "5 6 5", "6 5 5"},
                  "score_origin:10\nscore_add_more:5\nscore_add_percent_level_1:50\n"));
    board->queueRefillTypes({1, 2, 3});
    dragCells(0, 1, 0, 0);
    settle();
    EXPECT_EQ(log.argsOf("callbackAddScore"), (std::vector<std::string>{"[15]", "[22]", "[30]"}));
}

TEST_F(BoardTest, PausedBoardHoldsItsCascadeUntilResumed) {
    build(mapText(3, 3, {"2 3 6", "5 6 5", "6 5 5"}));
    board->queueRefillTypes({1, 2, 3});
    dragCells(0, 1, 0, 0);
    board->pause();
    advance(3);
    EXPECT_EQ(log.count("callbackSubQuest"), 0);
    board->resume();
    settle();
    EXPECT_EQ(log.count("callbackSubQuest"), 3);
    EXPECT_EQ(log.count("callbackAddMoved"), 1);
}

TEST_F(BoardTest, PiecesFallSlideAroundAStoneAndRefillFromTheTop) {
    // A stone in the middle; the cell under it can only be reached sideways.
    build(mapText(3, 3, {"3 4 3", "4 0 2", "2 2 1"}, "// MAP-BREAK\n0|0|0|\n0|2|0|\n0|0|0|\n"));
    board->queueRefillTypes({5, 6, 7});
    dragCells(2, 0, 2, 1);
    settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"5 7 6", "4 0 3", "4 3 1"}));
}

TEST_F(BoardTest, FallingSoundRisesOverTheRefillsOfOneMove) {
    build(mapText(3, 3, {"1 4 1", "5 1 5", "6 7 6"}));
    // The top row refills with a line six times over; the seventh refill rests.
    std::vector<int> refills(18, 1);
    refills.insert(refills.end(), {2, 3, 2});
    board->queueRefillTypes(refills);
    dragCells(1, 1, 1, 2);
    settle();
    std::vector<std::string> fell;
    for (const std::string& args : log.argsOf("callbackPlaySound")) {
        if (args.find("snd_object_fell_") != std::string::npos) {
            fell.push_back(args.substr(args.find("fell_") + 5, 1));
        }
    }
    EXPECT_EQ(fell, (std::vector<std::string>{"1", "2", "3", "4", "5", "5", "5"}));
}

TEST_F(BoardTest, CommandsWhileInputIsOff) {
    build(mapText(3, 3, {"1 2 3", "4 5 6", "7 1 2"}));
    EXPECT_EQ(board->sendAction(9), 1);
    board->setCanTouch(false);
    EXPECT_EQ(board->sendAction(ACTION_HINT), 0);
    EXPECT_EQ(board->sendAction(ACTION_USE_SPECIAL), 0);
    EXPECT_EQ(board->sendAction(ACTION_END_SPECIAL), 1);
    EXPECT_TRUE(board->getEndGamed());
}

// One colour refills into new lines for ever; the move must still end and give input back.
TEST_F(BoardTest, AOneColourBoardStillEndsEveryMove) {
    engine::LogCapture capture;
    build(mapText(4, 4, {}, "item_1:1\n"));
    for (int move = 1; move <= 2; ++move) {
        dragCells(1, 1, 2, 1);
        float waited = 0;
        for (; waited < 60 && !board->getCanTouch(); waited += 0.1f) {
            advance(0.1f);
        }
        ASSERT_TRUE(board->getCanTouch()) << "move " << move << " never settled";
        EXPECT_EQ(log.count("callbackAddMoved"), move);
    }
    EXPECT_TRUE(capture.contains("still makes lines after"));
}

// With two colours every refill lines up again, so each move runs its steps to the cap and the
// end-of-game clearance, which fires the specials left round after round, shares one count
// across its rounds. It must still end: here after a little over a minute of game time, longer
// than a move, which is why a driver allows the clearance more than a move.
TEST_F(BoardTest, ATwoColourBoardsEndOfGameClearanceStillEnds) {
    engine::LogCapture capture;
    engine::setRandomSeed(28);
    build(R"(// Mission 28, layout drop_left
// MAP-MODE
width:8
height:8
turn_play:24
star_2:5
star_3:11
item_0:1
item_2:item_4:1:1
item_4:1
item_5:1
item6:1
item_7:0
drop_enable:1
// MAP-QUEST
21:1
// MAP-DROP
0|0|0|0|0|1|1|1
0|0|0|0|0|0|1|1
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
// MAP-BREAK
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
EEEEEEEEEEEEEEEE0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0
0|0|0|0|0|0|0|0)",
          1);
    ASSERT_NE(board, nullptr);
    JewelMoveDriver driver(*board, log);
    for (const auto& [x1, y1, x2, y2] : {std::array{0, 0, 1, 0}, {0, 2, 1, 2}, {0, 3, 0, 2}}) {
        ASSERT_TRUE(driver.settle(60));
        driver.drag(x1, y1, x2, y2);
    }
    ASSERT_TRUE(driver.settle(60));
    const unsigned long long start = engine::Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(driver.endGame(120));
    EXPECT_EQ(log.count("callbackEndGameCheckQuest"), 1);
    EXPECT_GT(engine::Director::getInstance()->getTotalFrames() - start, 60u * 60u);
    EXPECT_TRUE(capture.contains("still makes lines after"));
}

// A column under a hole is fed only from the side. The top piece of the next column stands
// under a cover and cannot slide, but the free pieces below it can: they fill the cells they
// reach, and only the cell the covered piece alone could reach waits for the cover to break.
TEST_F(BoardTest, CellsFedFromTheSideByPiecesBelowACoverStillFill) {
    build(mapText(3, 4, {"0 5 6", "1 2 3", "1 3 2", "4 1 5"},
                  "// MAP-DROP\n1|0|0|\n0|0|0|\n0|0|0|\n0|0|0|\n"
                  "// MAP-BREAK\n0|1|0|\n0|0|0|\n0|0|0|\n0|0|0|\n"));
    board->queueRefillTypes({6, 7, 6, 7, 6, 7});
    dragCells(0, 0, 1, 0);
    settle();
    EXPECT_NE(token(0, 0), "0");
    EXPECT_NE(token(0, 1), "0");
    EXPECT_EQ(token(0, 2), "0");
}
