/*
 * Lays out small boards by hand and checks what a move or an action destroys, in what order and
 * after what delay. A test builds a board from text, drags a piece or calls an action, lets time
 * pass, then reads both the cells and the log of callbacks. Rows are written top first while y
 * counts up from the bottom, so the last string is y 0; overlay grids are written the same way. A
 * quest report starts with a code: the colour for a plain piece, 11, 12 or 14 for a row, column or
 * colour special that fires. Frames count at 60 a second, so 48 frames are 0.8 s.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/JewelBackground.h"
#include "tests/support/BoardTest.h"

using tessaro::testing::BoardTest;

namespace {

// The codes come back in the order they were reported, which lets a test check the order of hits
// as well as their number.
std::vector<int> questCodes(const JewelCallbackLog& log) {
    std::vector<int> codes;
    for (const std::string& args : log.argsOf("callbackSubQuest")) {
        // Skips the opening bracket and lets stoi stop at the comma: "[14,0.600,1]" gives 14.
        codes.push_back(std::stoi(args.substr(1)));
    }
    return codes;
}

// Returns null when nothing matches, so callers assert on the result before reading its frame. The
// pointer leads into the log's own entries: read it before the log is cleared or grows.
const JewelCallbackLog::Entry* firstCall(const JewelCallbackLog& log, const std::string& slot,
                                         const std::string& argsStart) {
    for (const auto& entry : log.entries()) {
        // rfind from position 0 can match only at the start, which makes it a prefix test. An
        // empty argsStart therefore accepts any arguments. Keep the comma in a prefix such as
        // "[11,", or a longer number could match too.
        if (entry.slot == slot && entry.args.rfind(argsStart, 0) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// Takes the kind to count as a pointer to one of the piece's const checks, such as
// &JewelItem::isClock. Empty cells count as 0, and a negative row means the whole board.
int countPieces(const JewelGame& board, bool (JewelItem::*is)() const, int row = -1) {
    int count = 0;
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            const JewelItem* item = board.getItem(x, y);
            count += item && (item->*is)() && (row < 0 || y == row) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

// The drag brings the 1 at 3,0 under the row special at 2,1 and the 1 at 2,2, a vertical line of
// three. Row 1 gives 6, 7, 6 and then 11; column 1 gives 6, 7, 6 and then 12; the two plain pieces
// of the line report last.
TEST_F(BoardTest, RowSpecialSkipsAColumnSpecialWhichFiresInTheNextStep) {
    build(mapText(5, 4, {"6 7 6 7 6", "7 6 1 6 7", "6 2c 1r 7 6", "7 6 5 1 7"}));
    board->queueRefillTypes({3, 4, 5, 3, 4, 5, 3, 4, 5, 3, 4, 5});
    dragCells(3, 0, 2, 0);
    settle();
    const std::vector<int> codes = questCodes(log);
    ASSERT_GE(codes.size(), 10u);
    // The row sweeps both ways past the column special, which fires one step later.
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 10),
              (std::vector<int>{6, 7, 6, 11, 6, 7, 6, 12, 1, 1}));
    const auto* row = firstCall(log, "callbackSubQuest", "[11,");
    const auto* column = firstCall(log, "callbackSubQuest", "[12,");
    ASSERT_TRUE(row && column);
    // 36 frames are 0.6 s, the length of one firing step.
    EXPECT_EQ(column->frame - row->frame, 36u);
}

// The colour special at 0,0 is swapped with the 5 at 1,0. The three other fives report delays of
// 1.0, 1.2 and 1.4 s, then the special reports 14, and only then does the swapped five report,
// with no delay.
TEST_F(BoardTest, ColourSpecialClearsTheOtherPiecesOfItsPartnersColourFirst) {
    build(mapText(4, 3, {"5 6 5 7", "6 7 6 3", "8 5 4 5"}));
    const unsigned long long start = director().getTotalFrames();
    dragCells(0, 0, 1, 0);
    advance(3);
    const std::vector<std::string> quests = log.argsOf("callbackSubQuest");
    ASSERT_GE(quests.size(), 5u);
    // One beam every 0.2 s; each red dies a second after its beam starts.
    EXPECT_EQ(std::vector<std::string>(quests.begin(), quests.begin() + 5),
              (std::vector<std::string>{"[5,1.000,1]", "[5,1.200,1]", "[5,1.400,1]", "[14,0.600,1]",
                                        "[5,0.000,1]"}));
    EXPECT_EQ(log.argsOf("callbackAddSpecial"), (std::vector<std::string>{"[1]"}));
    const auto* partner = firstCall(log, "callbackSubQuest", "[5,0.000");
    ASSERT_NE(partner, nullptr);
    // 84 frames are 1.4 s, the delay of the third and last beam, so the partner can't go before
    // the beams have done their work.
    EXPECT_GE(partner->frame - start, 84u) << "the swapped red goes with the plain group";
}

// The swapped row special is of colour 1, so the ones at 0,2 and 2,1 are cleared by colour while
// row 0 is swept. No time is advanced after the drag, so the checks see the board before any
// refill could fill the swept cells.
TEST_F(BoardTest, ColourSpecialSwappedWithARowSpecialFiresBothInOneStep) {
    build(mapText(4, 3, {"1 6 2 7", "6 7 1 3", "8 1r 4 5"}));
    dragCells(0, 0, 1, 0);
    // Everything fires at once; nothing has refilled yet.
    const std::vector<int> codes = questCodes(log);
    const std::vector<std::string> sounds = log.argsOf("callbackPlaySound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "[\"sound/snd_effect_flame.mp3\",0.000]"),
              1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 2) << "the other pieces of colour 1";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 11), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 14), 1);
    EXPECT_EQ(board->getItem(2, 0), nullptr) << "the row is swept";
    EXPECT_EQ(board->getItem(3, 0), nullptr);
}

TEST_F(BoardTest, TwoColourSpecialsClearTheBoardButScientsStonesIceAndCovers) {
    // The grid puts a cover over 0,2, a stone at 2,1 and two layers of ice over 3,0. The scient at
    // 3,2 has no overlay and survives as what it is.
    const std::string extra =
        "score_origin:10\nscore_add_more:5\nscore_special_clear_map:100\n"
        "// MAP-BREAK\n1|0|0|0|\n0|0|2|0|\n0|0|0|4|\n";
    build(mapText(4, 3, {"4 2 3 s", "6 7 0 5", "8 8 1 2"}, extra));
    dragCells(0, 0, 1, 0);
    EXPECT_EQ(log.argsOf("callbackAddSpecial"), (std::vector<std::string>{"[2]"}));
    std::vector<std::string> left;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            if (board->getItem(x, y)) {
                left.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    EXPECT_EQ(left, (std::vector<std::string>{"3,0", "0,2", "3,2"}));
    EXPECT_EQ(board->getItem(3, 0)->getLifeNumber(), 1) << "one layer of ice goes";
    EXPECT_EQ(board->getBreak(0, 2), nullptr) << "the cover breaks, its piece stays";
    EXPECT_NE(board->getBreak(2, 1), nullptr) << "stones stay";
    advance(3);
    std::vector<std::string> scores = log.argsOf("callbackAddScore");
    std::vector<int> points;
    for (const std::string& s : scores) {
        points.push_back(std::stoi(s.substr(1)));
    }
    // Sorted because only the set of scores matters here, not the order of the reports. Each score
    // is 5 above the one before, from 10 to 45 over eight pieces, and the last adds the bonus of
    // 100: 45 + 100 = 145.
    std::sort(points.begin(), points.end());
    // Six pieces, then the two specials; only the last one carries the bonus.
    EXPECT_EQ(points, (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 145}));
}

namespace {
// An overlay's value in the map grid, paired with the quest code reported when a hit breaks it.
struct OverlayCase {
    int value;
    int quest;
};
}  // namespace

class OverlayLineTest : public BoardTest, public ::testing::WithParamInterface<OverlayCase> {};

// A line of four through a piece under an overlay makes no special; the overlay takes the hit.
TEST_P(OverlayLineTest, OverlayTakesTheHitAndThePieceStays) {
    const OverlayCase c = GetParam();
    const std::string grid =
        "// MAP-BREAK\n0|0|0|0|0|\n0|0|0|0|0|\n0|" + std::to_string(c.value) + "|0|0|0|\n";
    build(mapText(5, 3, {"6 7 6 7 6", "7 6 1 6 7", "1 1 5 1 6"}, grid));
    // Kept as a pointer so that the later check proves the very same piece stayed, not another of
    // its colour that fell in.
    JewelItem* covered = board->getItem(1, 0);
    // Drops the 1 at 2,1 into the gap in row 0, which then reads 1 1 1 1 with the overlay on the
    // second.
    dragCells(2, 1, 2, 0);
    advance(0.45f);
    EXPECT_EQ(board->getItem(1, 0), covered);
    EXPECT_EQ(board->getBreak(1, 0), nullptr);
    EXPECT_EQ(board->getBlock(1, 0), 0);
    // The covered cell reports the overlay's code in its place in the line, and its own colour
    // isn't counted.
    EXPECT_EQ(questCodes(log), (std::vector<int>{1, c.quest, 1, 1}));
    EXPECT_EQ(log.count("callbackPlaySound"), 0) << "no special was made";
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayLineTest,
                         ::testing::Values(OverlayCase{OVERLAY_COVER, QUEST_COVER},
                                           OverlayCase{OVERLAY_ICE, QUEST_ICE},
                                           OverlayCase{OVERLAY_LOCK, QUEST_LOCK}));

// A special that ice or a lock holds in its cell is hit like any held piece: its hold breaks
// and it stays, free to fire later. Fired in place, it left its cell empty and still held: nothing
// could ever fall into it, and with no piece there its ice could never break.
TEST_F(BoardTest, ASpecialHeldInItsCellLosesItsHoldInsteadOfFiring) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string overlays;
        int x1, y1, x2, y2;  // the drag
        int heldX, heldY;
        int heldQuest;  // what the held special reports if it goes: 11 a row, 12 a column
    };
    // The holds sit on the special in each case: 1,0 in a line of four along row 0, 2,0 in the row
    // swept by the special at 0,0, and 2,0 as the only other piece of colour 2 when the colour
    // special meets the 2 at 1,1.
    const Case cases[] = {
        {"in a line, under ice",
         {"6 7 6 7 6", "7 6 1 6 7", "1 1r 5 1 6"},
         "0|0|0|0|0|\n0|0|0|0|0|\n0|3|0|0|0|",
         2,
         1,
         2,
         0,
         1,
         0,
         11},
        {"swept by a row special, under a lock",
         {"5 1 6 7", "1 6 7 6", "1r 7 2c 3"},
         "0|0|0|0|\n0|0|0|0|\n0|0|5|0|",
         1,
         2,
         0,
         2,
         2,
         0,
         12},
        {"of the colour a colour special clears, under ice",
         {"8 2 4", "4 5 2r"},
         "0|0|0|\n0|0|3|",
         0,
         1,
         1,
         1,
         2,
         0,
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each overlay cell ends in a bar, so bars divided by rows give the width: 15 / 3 = 5 in
        // the first case. A row without its last bar would make the width wrong.
        const auto width = static_cast<int>(std::count(c.overlays.begin(), c.overlays.end(), '|')) /
                           static_cast<int>(c.rows.size());
        build(
            mapText(width, static_cast<int>(c.rows.size()), c.rows, "// MAP-BREAK\n" + c.overlays));
        JewelItem* held = board->getItem(c.heldX, c.heldY);
        ASSERT_NE(held, nullptr);
        // Starts each case with an empty log: the second case fires a row special, and its 11
        // would spoil the third, which expects none.
        log.clear();
        dragCells(c.x1, c.y1, c.x2, c.y2);
        // Long enough for the colour special's beam, whose hit lands a second after it starts.
        advance(1.2f);
        EXPECT_EQ(board->getItem(c.heldX, c.heldY), held) << "the special stays";
        EXPECT_EQ(board->getBreak(c.heldX, c.heldY), nullptr) << "its hold breaks";
        EXPECT_EQ(board->getBlock(c.heldX, c.heldY), 0);
        // Read before settling, because the special is free by then and a later cascade may
        // rightly fire it.
        const std::vector<int> codes = questCodes(log);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.heldQuest), 0);
        settle();
        // Goes over the whole board: a hold left on an emptied cell would show up as a gap that no
        // refill closes.
        for (int x = 0; x < board->getWidth(); ++x) {
            for (int y = 0; y < board->getHeight(); ++y) {
                EXPECT_NE(board->getItem(x, y), nullptr) << "cell " << x << "," << y;
            }
        }
    }
}

TEST_F(BoardTest, TwoLayerIceNeedsTwoHits) {
    build(mapText(3, 1, {"1 2 3"}, "// MAP-BREAK\n0|4|0|\n"));
    const Jewel_Main_Struct cell{1, 0};
    // Hits the cell directly, without a line, so the state between the two hits can be checked.
    // The first hit takes a layer but reports no quest and leaves the cell blocked; the second
    // reports the ice once and unblocks it.
    board->_destroyItemHasLife(cell, 0);
    EXPECT_EQ(board->getItem(1, 0)->getLifeNumber(), 1);
    EXPECT_NE(board->getBreak(1, 0), nullptr);
    EXPECT_EQ(board->getBlock(1, 0), 1);
    EXPECT_TRUE(questCodes(log).empty());
    board->_destroyItemHasLife(cell, 0);
    EXPECT_EQ(board->getItem(1, 0)->getLifeNumber(), 0);
    EXPECT_EQ(board->getBreak(1, 0), nullptr);
    EXPECT_EQ(board->getBlock(1, 0), 0) << "the piece moves again";
    EXPECT_EQ(questCodes(log), (std::vector<int>{QUEST_ICE}));
}

// A colour special, a row special and a scient leave nothing to turn, so the action returns 0 and
// touch stays on. On the second board the 4 at 2,0 is the one candidate, which makes the result
// certain although the action picks the piece itself.
TEST_F(BoardTest, SpecialOnRequestNeedsAPlainTouchablePiece) {
    build(mapText(3, 1, {"8 1r s"}));
    EXPECT_EQ(board->sendAction(ACTION_USE_SPECIAL), 0);
    EXPECT_TRUE(board->getCanTouch());

    build(mapText(3, 1, {"8 1r 4"}));
    EXPECT_EQ(board->sendAction(ACTION_USE_SPECIAL), 1);
    // Touch is shut while the piece changes and must come back on by itself.
    EXPECT_FALSE(board->getCanTouch());
    EXPECT_EQ(log.argsOf("callbackEffectUpSpecial"),
              (std::vector<std::string>{"[{\"x\":2,\"y\":0,\"type\":4,\"destroy\":0}]"}));
    advance(1.0f);
    EXPECT_TRUE(board->getCanTouch());
    EXPECT_EQ(token(2, 0), "8");
}

namespace {
// The limit and the chance are separate settings. With per at 0, 20 tries reach the limit of 2;
// with per at 101 none succeeds, though the limit of 5 leaves room.
struct ClockCase {
    int most;
    int per;
    int placed;  // out of 20 tries
};
}  // namespace

class ClockTest : public BoardTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, ClocksRespectTheLevelsLimitAndChance) {
    const ClockCase c = GetParam();
    build(mapText(4, 4, {},
                  "max_clock_level_1:" + std::to_string(c.most) +
                      "\nper_clock_level_1:" + std::to_string(c.per) + "\n"));
    int placed = 0;
    for (int i = 0; i < 20; ++i) {
        // The action returns 1 for a clock placed and 0 otherwise, so the sum is the number
        // placed; counting the clocks on the board then checks that answer.
        placed += board->sendAction(ACTION_ADD_CLOCK);
    }
    EXPECT_EQ(placed, c.placed);
    EXPECT_EQ(countPieces(*board, &JewelItem::isClock), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Limits, ClockTest,
                         ::testing::Values(ClockCase{0, 0, 0}, ClockCase{2, 0, 2},
                                           ClockCase{5, 101, 0}));

// The first board has holes for its top row, y 3, so the scient has to start at y 2. On the second
// it already stands in the exit row, and the line of twos made at the top is only the move that
// lets it leave.
TEST_F(BoardTest, ScientEntersBelowATopRowOfHolesAndLeavesAtTheExit) {
    const std::string holes = "drop_enable:1\n// MAP-DROP\n1|1|1|\n0|0|0|\n0|0|0|\n0|0|0|\n";
    build(mapText(3, 4, {}, holes));
    EXPECT_EQ(countPieces(*board, &JewelItem::isScient), 1);
    EXPECT_EQ(countPieces(*board, &JewelItem::isScient, 2), 1) << "the highest row with cells";
    EXPECT_EQ(board->getLayerTop()->getChildrenCount(), 3u) << "one exit arrow per column";

    build(mapText(3, 3, {"2 3 2", "5 2 6", "1 s 1"}, "drop_enable:1\n"));
    board->queueRefillTypes({4, 5, 4, 6, 7, 6});
    dragCells(1, 2, 1, 1);
    settle();
    EXPECT_EQ(log.count("callbackAddScient"), 1);
    const auto* collected = firstCall(log, "callbackAddScient", "");
    const auto* quest = firstCall(log, "callbackSubQuest", "[21,");
    ASSERT_TRUE(collected && quest);
    EXPECT_EQ(quest->args, "[21,1.000,1]");
    const auto* refill = firstCall(log, "callbackPlaySound", "[\"sound/snd_object_fell_2");
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(refill->frame - collected->frame, 48u) << "the refill waits 0.8 s";
}

// The line is made in the top row, above both butterflies, so no fall shifts them: going from row
// 0 to row 1 is purely their rise. The one then found in row 0 is the newcomer.
TEST_F(BoardTest, ButterfliesRiseAfterEachMoveAndANewOneComesIn) {
    build(mapText(3, 4, {"1 2 1", "3 1 3", "4 5 4", "f5 6 7"}), 4);
    const int startBottom = countPieces(*board, &JewelItem::isButterfly, 0);
    ASSERT_EQ(startBottom, 2) << "the laid out one and the one the game adds";
    board->queueRefillTypes({2, 3, 2});
    dragCells(1, 3, 1, 2);
    settle();
    EXPECT_EQ(countPieces(*board, &JewelItem::isButterfly, 1), 2);
    EXPECT_EQ(countPieces(*board, &JewelItem::isButterfly, 0), 1);
    EXPECT_FALSE(log.argsOf("callbackEnableWarning").empty());
}

TEST_F(BoardTest, ButterflyInTheTopRowEndsTheGameAtTheEndOfTheMove) {
    // The line is in the last column, so the butterfly in the top row has nowhere to fall.
    build(mapText(3, 4, {"f5 6 7", "6 7 1", "3 4 1", "4 1 3"}), 4);
    board->queueRefillTypes({2, 4, 2, 4, 2, 4});
    dragCells(1, 0, 2, 0);
    advance(3);
    EXPECT_EQ(log.count("callbackEndGameButterfly"), 1);
    // The game ends before the move is counted, and touch stays off.
    EXPECT_EQ(log.count("callbackAddMoved"), 0);
    EXPECT_FALSE(board->getCanTouch());
    const int butterflies = countPieces(*board, &JewelItem::isButterfly);
    advance(2);
    EXPECT_EQ(countPieces(*board, &JewelItem::isButterfly), butterflies)
        << "the pending arrival was called off";
}

// Mode 1 with a column special at 0,1 and a row special at 2,0. The end goes through the quest
// check and not through the normal end of game.
TEST_F(BoardTest, EndOfGameClearanceFiresEverySpecialLeft) {
    build(mapText(4, 3, {"1 2 3 4", "2c 3 4 1", "3 4 1r 2"}), 1);
    EXPECT_EQ(board->sendAction(ACTION_END_SPECIAL), 1);
    settle(10);
    advance(5);
    EXPECT_TRUE(board->getEndGamed());
    EXPECT_EQ(log.count("callbackEndGameCheckQuest"), 1);
    EXPECT_EQ(log.count("callbackEndGameNormal"), 0);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            const JewelItem* item = board->getItem(x, y);
            // Empty cells are allowed here: the clearance need not leave a full board, only one
            // without specials.
            EXPECT_TRUE(!item || item->getDestroyType() == DESTROY_NONE) << x << "," << y;
        }
    }
}

namespace {
// The slot is an empty string, never null, when there is no extra report, since the test reads its
// first character.
struct CollectableCase {
    const char* token;
    int quest;
    const char* slot;  // the extra report, if any
};
}  // namespace

class CollectableTest : public BoardTest, public ::testing::WithParamInterface<CollectableCase> {};

// Collectables keep their colour, so a line takes them, but they end their own way.
TEST_P(CollectableTest, LineTakesTheCollectable) {
    const CollectableCase c = GetParam();
    build(mapText(4, 2, {"6 7 1 7", std::string("1 ") + c.token + " 5 6"}));
    board->queueRefillTypes({2, 3, 4});
    // Row 0 becomes 1, the collectable, 1: a line only because the collectable still counts as
    // colour 1. It reports its own code instead of that colour, hence two reports of 1 and not
    // three.
    dragCells(2, 1, 2, 0);
    advance(0.45f);
    const std::vector<int> codes = questCodes(log);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), c.quest), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 2);
    if (*c.slot) {
        // The extra report comes later than the quest report, so it gets another 0.1 s.
        advance(0.1f);
        EXPECT_EQ(log.count(c.slot), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CollectableTest,
                         ::testing::Values(CollectableCase{"b1", QUEST_BOOMBER, ""},
                                           CollectableCase{"k1", QUEST_CLOCK, "callbackAddTimer"},
                                           CollectableCase{"f1", QUEST_BUTTERFLY,
                                                           "callbackCatchButterfly"}));

// A collectable taken by a line from a locked or frozen cell takes the hold with it. Left behind,
// the hold kept the emptied cell shut for good: nothing falls into it and an empty cell is never
// hit again.
TEST_F(BoardTest, ACollectableTakenFromAHeldCellLeavesTheCellOpen) {
    struct Case {
        const char* token;
        int overlay;
        int overlayQuest;
    };
    const Case cases[] = {
        {"f1", OVERLAY_LOCK, QUEST_LOCK},
        {"f1", OVERLAY_ICE, QUEST_ICE},
        {"b1", OVERLAY_LOCK, QUEST_LOCK},
        {"k1", OVERLAY_ICE, QUEST_ICE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " held by overlay " + std::to_string(c.overlay));
        build(mapText(4, 2, {"6 7 1 7", std::string("1 ") + c.token + " 5 6"},
                      "// MAP-BREAK\n0|0|0|0|\n0|" + std::to_string(c.overlay) + "|0|0|\n"));
        // Confirms that the hold is in place first; without it the later check for an open cell
        // would pass for nothing.
        ASSERT_EQ(board->getBlock(1, 0), 1);
        log.clear();
        board->queueRefillTypes({2, 3, 4});
        dragCells(2, 1, 2, 0);
        settle();
        EXPECT_EQ(board->getBreak(1, 0), nullptr);
        EXPECT_EQ(board->getBlock(1, 0), 0);
        const std::vector<int> codes = questCodes(log);
        // The hold is still reported, once, even though the piece goes along with it.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.overlayQuest), 1);
        for (int x = 0; x < board->getWidth(); ++x) {
            for (int y = 0; y < board->getHeight(); ++y) {
                EXPECT_NE(board->getItem(x, y), nullptr) << "cell " << x << "," << y;
            }
        }
    }
}

// A mission that asks for boombers sets them out on its first board; a line through one takes it
// and counts for the quest.
TEST_F(BoardTest, AMapSetsOutItsBoombersAndALineTakesOne) {
    // The map asks for 2 boombers and the layout holds one at 0,0, which is not taken off the
    // count: 2 + 1 = 3. The drag then makes 1 1 1 in row 0 with that boomber at its left end.
    build(mapText(5, 3, {"2 3 4 5 6", "3 4 5 6 2", "b1 1 5 1 3"}, "turn_play:9\nboomber:2\n"));
    int boombers = 0;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 3; ++y) {
            boombers += board->getItem(x, y)->isBoomber() ? 1 : 0;
        }
    }
    EXPECT_EQ(boombers, 3) << "two set out beside the one laid by hand";
    dragCells(3, 0, 2, 0);
    settle();
    const std::vector<std::string> reports = log.argsOf("callbackSubQuest");
    // 24 is the code a boomber reports when it is taken; exactly one means the two set out by the
    // map were left alone.
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const std::string& r) { return r.rfind("[24,", 0) == 0; }),
              1);
}
