#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/Random.h"
#include "game/board/JewelMoveDriver.h"
#include "game/board/QuestMoveScorer.h"

#include "tests/support/BoardTest.h"

using tessaro::testing::BoardTest;

namespace {

std::set<std::pair<int, int>> hinted(const JewelGame& board) {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            const JewelItem* item = board.getItem(x, y);
            if (item && item->getProperties(PROPERTY_HINT)) {
                cells.insert({x, y});
            }
        }
    }
    return cells;
}

}  // namespace

TEST_F(BoardTest, HintMarksTheOnlyMoveOnceWithTheMovingPieceWhereItStands) {
    build(mapText(3, 3, {"5 6 5", "3 4 1", "1 1 2"}));
    ASSERT_EQ(board->_findListItemsCanSwap().size(), 1u);
    EXPECT_EQ(board->sendAction(ACTION_HINT), 0);
    EXPECT_EQ(board->sendAction(ACTION_HINT), 0);
    EXPECT_EQ(hinted(*board), (std::set<std::pair<int, int>>{{2, 1}, {1, 0}, {0, 0}}));
    dragCells(2, 1, 2, 0);
    EXPECT_TRUE(hinted(*board).empty()) << "the player's swap hides the hint";
}

// Boards on a filler of colours 2-7 that holds no move; the 1s make the moves. A piece pushed
// into a line's gap stands next to its own old cell, so a line grown on the board before the
// swap takes in that cell and marks the piece it swaps with; an L grown that way marks the
// wrong corner. The search lists its lines in the order of the cell that moves.
TEST_F(BoardTest, EveryLineTheSearchFindsIsTheLineItsSwapMakes) {
    using Cells = std::set<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Cells> lines;
    } cases[] = {
        {"pushed right",
         {"4 5 6 7 2", "2 3 4 5 6", "1 7 1 1 4", "4 5 6 7 2", "2 3 4 5 6"},
         {{{0, 2}, {2, 2}, {3, 2}}}},
        {"pushed left",
         {"4 5 6 7 2", "2 3 4 5 6", "6 1 1 3 1", "4 5 6 7 2", "2 3 4 5 6"},
         {{{1, 2}, {2, 2}, {4, 2}}}},
        {"pushed up",
         {"4 5 6 7 2", "2 3 1 5 6", "6 7 1 3 4", "4 5 6 7 2", "2 3 1 5 6"},
         {{{2, 0}, {2, 2}, {2, 3}}}},
        {"pushed down",
         {"4 5 1 7 2", "2 3 4 5 6", "6 7 1 3 4", "4 5 1 7 2", "2 3 4 5 6"},
         {{{2, 1}, {2, 2}, {2, 4}}}},
        {"an L at (2, 2), and the two arms' own moves",
         {"4 5 6 7 2", "2 3 1 5 6", "6 7 2 1 1", "4 5 1 7 2", "2 3 1 5 6"},
         {{{2, 1}, {3, 2}, {4, 2}},
          {{2, 0}, {2, 1}, {2, 3}, {3, 2}, {4, 2}},
          {{2, 0}, {2, 1}, {2, 3}, {3, 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (board) {
            board->removeFromParent();
        }
        build(mapText(5, 5, c.rows));
        std::vector<Cells> found;
        for (const JewelList& line : board->_findListItemsCanSwap()) {
            Cells cells;
            for (const Jewel_Main_Struct& record : line) {
                cells.insert({record.x, record.y});
            }
            EXPECT_EQ(cells.size(), line.size()) << "a piece listed twice";
            found.push_back(cells);
        }
        EXPECT_EQ(found, c.lines);
        board->sendAction(ACTION_HINT);
        EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), hinted(*board)), c.lines.end());
    }
}

TEST_F(BoardTest, ColourSpecialNextToAFreePieceIsAMoveOfItsOwn) {
    build(mapText(3, 3, {"1 2 3", "4 8 5", "6 7 1"}, "// MAP-BREAK\n0|1|0|\n1|0|1|\n0|1|0|\n"));
    // Every neighbour is covered: no move at all.
    EXPECT_TRUE(board->_findListItemsCanSwap().empty());

    build(mapText(3, 3, {"1 2 3", "4 8 5", "6 7 1"}));
    const JewelGroups moves = board->_findListItemsCanSwap();
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(moves.front().size(), 1u);
    EXPECT_EQ(moves.front().front(), (Jewel_Main_Struct{1, 1}));
    board->sendAction(ACTION_HINT);
    EXPECT_EQ(hinted(*board), (std::set<std::pair<int, int>>{{1, 1}}));
}

// The pair a move search hands out is the one to drag: dragging it destroys the line instead of
// swapping back.
TEST_F(BoardTest, EverySwapFoundIsADragThatMakesALine) {
    struct Case {
        std::vector<std::string> rows;
        Jewel_Main_Struct from, to;
    } cases[] = {
        {{"5 6 5", "3 4 1", "1 1 2"}, {2, 1}, {2, 0}},
        // A colour special swaps with its first free neighbour.
        {{"1 2 3", "4 8 5", "6 7 1"}, {1, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        if (board) {
            board->removeFromParent();
        }
        log.clear();
        build(mapText(3, 3, c.rows));
        const std::vector<JewelSwap> swaps = board->findSwaps();
        ASSERT_EQ(swaps.size(), board->_findListItemsCanSwap().size());
        ASSERT_EQ(swaps.size(), 1u);
        EXPECT_EQ(swaps[0].from, c.from);
        EXPECT_EQ(swaps[0].to, c.to);
        dragCells(swaps[0].from.x, swaps[0].from.y, swaps[0].to.x, swaps[0].to.y);
        settle();
        EXPECT_NE(rows(), c.rows) << c.rows[0];
    }
}

TEST_F(BoardTest, ShuffleMovesAllButOnePieceAndWaitsForTheLastFlight) {
    build(mapText(3, 2, {"1 2 3", "4 5 6"}));
    std::vector<JewelItem*> before;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            before.push_back(board->getItem(x, y));
        }
    }
    EXPECT_EQ(board->sendAction(ACTION_SHUFFLE), 1);
    int moved = 0;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            moved += board->getItem(x, y) != before[static_cast<std::size_t>(y * 3 + x)] ? 1 : 0;
        }
    }
    EXPECT_EQ(moved, 5);
    // Six candidates: five flights, 0.05 s apart, of 0.6 s each.
    EXPECT_EQ(log.argsOf("callbackEnableShuffle"),
              (std::vector<std::string>{"[1,0.000]", "[2,0.800]"}));
}

namespace {
struct ShuffleCase {
    int mode;
    int shuffles;  // the one asked for, then the board's own
};
}  // namespace

class ShuffleRunTest : public BoardTest, public ::testing::WithParamInterface<ShuffleCase> {};

// Four colours on four cells can never line up, so every shuffle leaves the board without a
// move: time mode shuffles five times in a row and then ends; classic mode ends at once.
TEST_P(ShuffleRunTest, ShufflesInARowThenTheEnd) {
    const ShuffleCase c = GetParam();
    build(mapText(2, 2, {"1 2", "3 4"}), c.mode);
    board->sendAction(ACTION_SHUFFLE);
    advance(10);
    EXPECT_EQ(log.argsOf("callbackEnableShuffle").size(),
              2u * static_cast<std::size_t>(c.shuffles));
    EXPECT_EQ(log.count("callbackEndGameNormal"), 1);
    EXPECT_EQ(log.count("callbackAddMoved"), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShuffleRunTest,
                         ::testing::Values(ShuffleCase{3, 6}, ShuffleCase{2, 1}));

TEST_F(BoardTest, NothingToShuffleEndsTheGame) {
    build(mapText(2, 2, {"1r 2c", "3x s"}), 3);
    board->_progressNormalItem({});
    EXPECT_EQ(log.count("callbackEnableShuffle"), 0);
    EXPECT_EQ(log.count("callbackEndGameNormal"), 1);
}

// The search lists a colour special's swap only when the swap rule takes it: a move the swap
// refuses would leave the board waiting with nothing to play and no shuffle.
TEST_F(BoardTest, AColourSpecialCountsAsAMoveOnlyWhereItsSwapFires) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::string breaks;
        bool isMove;
    } cases[] = {
        {"its only free neighbour is a scient",
         {"8 s 1", "2 3 4", "5 6 7"},
         "// MAP-BREAK\n0|0|0|\n1|0|0|\n0|0|0|\n",
         false},
        {"it stands on ice",
         {"8 1 2", "3 4 5", "6 7 1"},
         "// MAP-BREAK\n3|0|0|\n0|0|0|\n0|0|0|\n",
         false},
        {"a plain neighbour", {"8 1 2", "3 4 5", "6 7 1"}, "", true},
    };
    for (const Case& c : cases) {
        if (board) {
            board->removeFromParent();
        }
        log.clear();
        build(mapText(3, 3, c.rows, c.breaks), 3);
        const std::vector<JewelSwap> swaps = board->findSwaps();
        EXPECT_EQ(swaps.empty(), !c.isMove) << c.what;
        EXPECT_EQ(board->_findListItemsCanSwap().empty(), !c.isMove) << c.what;
        // Whatever the search says, the drag agrees: it fires or it is refused.
        dragCells(0, 2, 1, 2);
        settle();
        EXPECT_EQ(rows() != c.rows, c.isMove) << c.what;
    }
}

// A fresh board that no fill gives a move would leave the player nothing to do: once the game
// scene listens it shuffles where the mode allows it (two pieces only trade places, five times
// in a row) and then ends.
TEST_P(ShuffleRunTest, AFreshBoardWithoutAMoveShufflesOrEnds) {
    const ShuffleCase c = GetParam();
    build(mapText(2, 1, {}), c.mode);
    EXPECT_FALSE(board->getCanTouch());
    advance(10);
    EXPECT_EQ(log.argsOf("callbackEnableShuffle").size(),
              2u * static_cast<std::size_t>(c.shuffles - 1));
    EXPECT_EQ(log.count("callbackEndGameNormal"), 1);
}

// On this narrow board the fill's only move runs through the cell where the scient is laid in
// as the game starts: the board must not give input back with nothing to play, it shuffles
// (and, with nothing a shuffle can line up, ends).
TEST_F(BoardTest, APieceLaidInAtTheStartThatTakesTheOnlyMoveBringsAShuffle) {
    engine::setRandomSeed(15);
    build(R"(// Mission 15, layout drop6
// MAP-MODE
width:7
height:2
turn_play:23
star_2:5
star_3:11
item_1:1
item_2:1
item_3:1
item_4:1
item_5:1
item_6:0
item_7:0
drop_enable:1
// MAP-QUEST
21:1
// MAP-DROP
0|0|0|0|0|0|0
0|0|0|0|0|0|0
0|0|0|0|0|0|0
0|0|0|0|0|0|0
0|0|0|0|0|0|0
0|0|0|0|0|0|0
// MAP-BRingame/pot_red.png0|0|0|0|0|0|0
0|0|0|0|0|0|0
0|0|0|0|0||00
0|0|0|0|0|0|0
0|0|0|0|0|0|0)",
          1);
    ASSERT_NE(board, nullptr);
    JewelMoveDriver driver(*board, log);
    ASSERT_TRUE(driver.settle(60));
    EXPECT_GE(log.count("callbackEnableShuffle"), 1);
    EXPECT_TRUE(driver.ended() || !board->findSwaps().empty());
}

TEST_F(BoardTest, TheQuestScorerPicksAMoveThatHelpsTheOpenQuestAndDrawsOnlyAmongTheBest) {
    build(mapText(8, 8, {}));
    const JewelGroups moves = board->_findListItemsCanSwap();
    ASSERT_GT(moves.size(), 3u);
    auto holds = [](const JewelList& move, int colour) {
        return std::any_of(move.begin(), move.end(),
                           [colour](const Jewel_Main_Struct& r) { return r.type == colour; });
    };
    for (int colour = 1; colour <= 7; ++colour) {
        const QuestMoveScorer scorer({{colour, 3}, {31, 0}});
        int ties = 0;
        const std::size_t best = scorer.best(*board, moves, [&](int count) {
            ties = count;
            return count - 1;
        });
        const bool someHelps = std::any_of(moves.begin(), moves.end(),
                                           [&](const JewelList& m) { return holds(m, colour); });
        EXPECT_EQ(holds(moves[best], colour), someHelps) << "colour " << colour;
        int asGood = 0;
        for (const JewelList& move : moves) {
            EXPECT_LE(scorer.score(*board, move), scorer.score(*board, moves[best]));
            asGood += scorer.score(*board, move) == scorer.score(*board, moves[best]) ? 1 : 0;
        }
        EXPECT_EQ(std::max(ties, 1), asGood) << "the draw is among the best only";
    }
    // A quest counts no more than it still needs: four blue for one left is one whole quest.
    const QuestMoveScorer nearlyDone(std::map<int, int>{{1, 1}});
    const JewelList four = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
    EXPECT_DOUBLE_EQ(nearlyDone.score(*board, four).quests, 1.0);
    EXPECT_EQ(nearlyDone.score(*board, four).special, DESTROY_COLUMN);
}

// Ice across the top row: a line that sets off a column special reaches the ice above it, a
// plain line beside it reaches none; between two lines that help alike, the lower one wins.
TEST_F(BoardTest, TheQuestScorerCountsWhatAFiredSpecialReachesAndPrefersLowLines) {
    build(mapText(4, 4, {"2 3 4 5", "3 4 5 2", "6 7 6 7", "1c 1 1 4"},
                  "// MAP-BREAK\n3|3|3|3|\n0|0|0|0|\n0|0|0|0|\n0|0|0|0|\n"));
    const QuestMoveScorer ice(std::map<int, int>{{32, 4}});
    const JewelList firing = {{0, 0, 1, DESTROY_COLUMN}, {1, 0, 1}, {2, 0, 1}};
    const JewelList plain = {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
    EXPECT_DOUBLE_EQ(ice.score(*board, firing).quests, 0.25) << "the column reaches (0,3)";
    EXPECT_DOUBLE_EQ(ice.score(*board, plain).quests, 0.0);
    const QuestMoveScorer points(std::map<int, int>{{10, 1000}});
    const JewelList high = {{0, 2, 6}, {1, 2, 7}, {2, 2, 6}};
    EXPECT_GT(points.score(*board, plain), points.score(*board, high));
}
