/*
 * Checks which pieces the matcher gathers into one group and which special a group's shape earns.
 * Each table row becomes a 5 x 5 board whose struct matrix goes to the matcher; the group sizes
 * are compared in order, and the first group is then passed back to the board for its destroy type
 * and cell. The last test reaches the same rule through a real drag, where the swapped piece
 * decides the cell.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "game/board/JewelMatcher.h"
#include "tests/support/BoardTest.h"

using tessaro::testing::BoardTest;

namespace {

struct GroupCase {
    const char* name;
    std::vector<std::string> rows;  // 5 x 5, top row first; 6 and 7 alternate as filler
    std::vector<std::size_t> sizes;
    int destroyType;  // of the first group
    int specialX, specialY;
};

// Row 0 of the text is y = 4, so cells count up from the bottom left. The special takes the
// leftmost cell of a row (x 1 to 4 gives 1), the lowest of a column (y 3 to 0 gives 0), and the
// crossing of an L or T.
const GroupCase kGroupCases[] = {
    {"row of five",
     {"6 7 6 7 6", "7 6 7 6 7", "1 1 1 1 1", "7 6 7 6 7", "6 7 6 7 6"},
     {5},
     DESTROY_COLOR,
     0,
     2},
    {"L at the corner",
     {"6 7 6 7 6", "7 6 7 6 7", "1 7 6 7 6", "1 6 7 6 7", "1 1 1 7 6"},
     {5},
     DESTROY_CROSS,
     0,
     0},
    {"T found from its stem",
     {"6 1 1 1 6", "7 6 1 6 7", "6 7 1 7 6", "7 6 7 6 7", "6 7 6 7 6"},
     {5},
     DESTROY_CROSS,
     2,
     4},
    {"row of four",
     {"6 7 6 7 6", "7 6 7 6 7", "6 2 2 2 2", "7 6 7 6 7", "6 7 6 7 6"},
     {4},
     DESTROY_COLUMN,
     1,
     2},
    {"column of four",
     {"6 7 6 7 6", "7 6 3 6 7", "6 7 3 7 6", "7 6 3 6 7", "6 7 3 7 6"},
     {4},
     DESTROY_ROW,
     2,
     0},
    {"two separate lines",
     {"6 7 2 2 2", "7 6 7 6 7", "6 7 6 7 6", "7 6 7 6 7", "1 1 1 7 6"},
     {3, 3},
     DESTROY_NONE,
     0,
     0},
    {"scients and colour specials never line up",
     {"s s s 7 6", "7 6 7 6 7", "8 8 8 7 6", "7 6 7 6 7", "6 7 6 7 6"},
     {},
     DESTROY_NONE,
     0,
     0},
};

}  // namespace

class GroupTest : public BoardTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTest, GroupsAndTheSpecialTheyMake) {
    const GroupCase& c = GetParam();
    build(mapText(5, 5, c.rows));
    JewelGrid<int> claimed(5, 5);
    const JewelGroups groups = JewelMatcher(5, 5).findGroups(board->getStructMatrix(), claimed);
    // Has to stop the test on a mismatch, since the loop below indexes sizes by group number.
    ASSERT_EQ(groups.size(), c.sizes.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].size(), c.sizes[i]) << "group " << i;
    }
    // front() on an empty vector is undefined, so the case without groups ends here.
    if (groups.empty()) {
        return;
    }
    Jewel_Main_Struct cell;
    EXPECT_EQ(board->getDestroyType(cell, groups.front()), c.destroyType);
    // For DESTROY_NONE the coordinates in the table are only placeholders and are not compared.
    if (c.destroyType != DESTROY_NONE) {
        EXPECT_EQ(cell.x, c.specialX);
        EXPECT_EQ(cell.y, c.specialY);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GroupTest, ::testing::ValuesIn(kGroupCases),
                         [](const ::testing::TestParamInfo<GroupCase>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name) {
                                 // Test names take only letters, digits and underscores: "row of
                                 // four" becomes "row_of_four". The cast keeps a negative char out
                                 // of isalnum, where it would be undefined.
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST_F(BoardTest, SpecialLandsOnTheSwappedPiece) {
    // Moving the 1 up into the bottom row completes a row of four whose leftmost cell is (0,0).
    build(mapText(5, 3, {"6 7 6 7 6", "7 6 1 6 7", "1 1 5 1 6"}));
    board->queueRefillTypes({3, 4, 5, 3, 4, 5});
    // The bottom row turns from 1 1 5 1 into 1 1 1 1. By shape alone the special would go to
    // (0,0); the drag puts it on (2,0).
    dragCells(2, 1, 2, 0);
    settle();
    EXPECT_EQ(token(2, 0), "1c");
    EXPECT_EQ(log.argsOf("callbackPlaySound").front(), "[\"sound/snd_add_flame.mp3\",0.200]");
}
