/*
 * Checks how a board is filled, sized, covered and scored, mostly before any move is played. Some
 * tests fill a bare JewelGame with createMatrix, others hand a map text to the fixture's build and
 * then read the board and the callback log it leaves. The random seed, the mode and level in
 * GameDefine and the texts given to putAsset are set outside the board, so a test sets them before
 * it creates the board that depends on them. Where play matters, dragCells makes one swap and
 * settle or advance lets time pass before the results are read.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelBackground.h"
#include "game/board/JewelMatcher.h"
#include "game/board/JewelModeSetup.h"
#include "game/board/JewelScoring.h"
#include "game/level/MapConfig.h"
#include "game/libs/WPoolManager.h"
#include "tests/support/BoardTest.h"

using tessaro::testing::BoardTest;

namespace {

// Takes each cell as the left or lower end of a run and looks only right and up, which is enough
// because a run in either direction has such an end. Cells without a piece start no run.
bool hasLineOfThree(const JewelGame& board) {
    for (int y = 0; y < board.getHeight(); ++y) {
        for (int x = 0; x < board.getWidth(); ++x) {
            const JewelItem* a = board.getItem(x, y);
            if (!a) {
                continue;
            }
            const int type = a->getInformation().type;
            // Needs no bounds check: getItem gives nullptr past the edges, so a run that would
            // leave the board simply does not match.
            const auto same = [&](int cx, int cy) {
                const JewelItem* b = board.getItem(cx, cy);
                return b && b->getInformation().type == type;
            };
            if ((same(x + 1, y) && same(x + 2, y)) || (same(x, y + 1) && same(x, y + 2))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(JewelMainStruct, SameCellIsEqualWhateverItHolds) {
    // Equality looks at the cell alone, so records of the same cell match even when their colours
    // differ.
    EXPECT_EQ((Jewel_Main_Struct{2, 3, JEWEL_RED}), (Jewel_Main_Struct{2, 3, JEWEL_BLUE}));
    // One negative coordinate does not make a record null; the default-made record is.
    EXPECT_FALSE((Jewel_Main_Struct{-1, 5}).isNull());
    EXPECT_TRUE(Jewel_Main_Struct{}.isNull());
}

TEST_F(BoardTest, CellCentresAndReadsPastTheEdges) {
    auto* fresh = JewelGame::create();
    fresh->createMatrix(8, 8);
    // The board is centred on the origin and neighbouring cells are 92 apart: from -322 to 322
    // there are seven steps, 644 / 7 = 92.
    EXPECT_EQ(fresh->_getPositionByXY(0, 0), engine::Vec2(-322, -322));
    EXPECT_EQ(fresh->_getPositionByXY(7, 7), engine::Vec2(322, 322));
    // Reads outside the board must give nullptr and not wrap into a neighbouring row; column 8 is
    // the first one past the right edge, column 7 the last one on the board.
    EXPECT_EQ(fresh->getItem(-1, 3), nullptr);
    EXPECT_EQ(fresh->getItem(8, 0), nullptr);
    EXPECT_NE(fresh->getItem(7, 0), nullptr);
}

TEST_F(BoardTest, FreshBoardsNeverHoldALineOfThree) {
    for (int seed = 1; seed <= 40; ++seed) {
        // Seeding before each fill makes it repeatable, so the seed in a failure message is enough
        // to get the same board again.
        engine::setRandomSeed(static_cast<std::uint64_t>(seed));
        auto* fresh = JewelGame::create();
        fresh->createMatrix(8, 10);
        ASSERT_FALSE(hasLineOfThree(*fresh)) << "seed " << seed;
    }
}

TEST_F(BoardTest, AFreshBoardAlwaysStartsWithAMoveWhereAnyFillHasOne) {
    // A small board of seven colours often fills with no possible move at all.
    for (int seed = 1; seed <= 40; ++seed) {
        engine::setRandomSeed(static_cast<std::uint64_t>(seed));
        auto* fresh = JewelGame::create();
        fresh->createMatrix(3, 3);
        ASSERT_FALSE(fresh->findSwaps().empty()) << "seed " << seed;
        ASSERT_FALSE(hasLineOfThree(*fresh)) << "seed " << seed;
    }
    // The capture has to exist before createMatrix, since the line is logged while the board is
    // being filled.
    engine::LogCapture capture;
    auto* stuck = JewelGame::create();
    // Two pieces can only trade places and never make three in a row, so no draw can succeed. The
    // fill has to give up and say so instead of drawing for ever.
    stuck->createMatrix(2, 1);
    EXPECT_TRUE(stuck->findSwaps().empty());
    EXPECT_TRUE(capture.contains("no fill of this 2 x 1 board has a possible move"));
}

TEST_F(BoardTest, FillEndsWithTooFewColoursForALineFreeBoard) {
    // With two colours a cell can have 1 1 on its left and 2 2 below it, and then either colour
    // completes a line. The test therefore asks only that the fill ends, leaves no cell empty and
    // keeps to the two listed colours; it does not ask for a board without lines.
    putAsset("config/config.txt", "// MAP-MODE\nitem_1:1\nitem_2:1\n");
    auto* fresh = JewelGame::create();
    fresh->createMatrix(8, 8);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            ASSERT_NE(fresh->getItem(x, y), nullptr);
            EXPECT_LE(fresh->getItem(x, y)->getInformation().type, 2);
        }
    }
}

TEST_F(BoardTest, DisabledColourIsNeverGeneratedAtStartNorInRefills) {
    std::string keys;
    for (int colour = 1; colour <= 7; ++colour) {
        keys += "item_" + std::to_string(colour) + ":" + (colour == 3 ? "0" : "1") + "\n";
    }
    // Reads the fixture's board at the moment of the call, so the same lambda serves the new board
    // of each seed. Empty cells are passed over.
    const auto noOrange = [&] {
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                const JewelItem* item = board->getItem(x, y);
                if (item && item->getInformation().type == JEWEL_ORANGE) {
                    return false;
                }
            }
        }
        return true;
    };
    // The top row clears after the swap and refills at random, over many seeds.
    for (int seed = 1; seed <= 20; ++seed) {
        engine::setRandomSeed(static_cast<std::uint64_t>(seed));
        build(mapText(8, 8, {"1 1 5 1", "5 5 1 5"}, keys));
        ASSERT_TRUE(noOrange()) << "seed " << seed;
        // Swapping column 2 between the two top rows turns 1 1 5 1 into 1 1 1 1 and 5 5 1 5 into 5
        // 5 5 5, so both rows line up and make room for new pieces.
        dragCells(2, 6, 2, 7);
        settle();
        // Without this the second colour check could pass on a board where the drag did nothing.
        ASSERT_GT(log.count("callbackPlaySound"), 0) << "no refill, seed " << seed;
        ASSERT_TRUE(noOrange()) << "seed " << seed;
        // The next seed needs a fresh board and an empty log, or sounds from this round would
        // satisfy its count.
        board->removeFromParent();
        log.clear();
    }
}

TEST_F(BoardTest, HolesStonesAndOverlaysAtConstruction) {
    // Holes in column 0; a stone, a cover, one and two layers of ice and a lock on row 1.
    const std::string grids =
        "// MAP-DROP\n1|0|0|0|0|0|\n1|0|0|0|0|0|\n1|0|0|0|0|0|\n"
        "// MAP-BREAK\n0|0|0|0|0|0|\n2|2|1|3|4|5|\n0|0|0|0|0|0|\n";
    build(mapText(6, 3, {}, grids));
    EXPECT_EQ(board->getBackground(0, 1), nullptr);
    EXPECT_EQ(board->getItem(0, 1), nullptr);
    EXPECT_EQ(board->getBlock(0, 1), 1);
    EXPECT_EQ(board->getBreak(0, 1), nullptr) << "an overlay on a hole is ignored";

    ASSERT_NE(board->getBreak(1, 1), nullptr);
    // A stone's overlay hangs in the background layer, while covers and locks hang in the break
    // layer. The stone also takes the place of the piece, so its cell is empty and blocked.
    EXPECT_EQ(board->getBreak(1, 1)->getParent(), board->getLayerBackground());
    EXPECT_EQ(board->getItem(1, 1), nullptr);
    EXPECT_EQ(board->getBlock(1, 1), 1);

    ASSERT_NE(board->getBreak(2, 1), nullptr);
    EXPECT_EQ(board->getBreak(2, 1)->getParent(), board->getLayerBreak());
    EXPECT_NE(board->getItem(2, 1), nullptr);
    EXPECT_EQ(board->getBlock(2, 1), 0) << "pieces fall through a cover";

    ASSERT_NE(board->getItem(3, 1), nullptr);
    EXPECT_EQ(board->getItem(3, 1)->getLifeNumber(), 1);
    ASSERT_NE(board->getItem(4, 1), nullptr);
    EXPECT_EQ(board->getItem(4, 1)->getLifeNumber(), 2);
    EXPECT_EQ(board->getBreak(5, 1)->getParent(), board->getLayerBreak());
    // None of the five overlays lets its cell be touched, but only the cover in column 2 leaves
    // the cell open to falling pieces.
    for (int x = 1; x <= 5; ++x) {
        EXPECT_FALSE(board->_isCanTouch(Jewel_Main_Struct{x, 1})) << "column " << x;
        EXPECT_EQ(board->getBlock(x, 1), x == 2 ? 0 : 1) << "column " << x;
    }
    // A plain cell does take a touch, which shows that the refusals above come from the overlays
    // and not from a board that ignores input altogether.
    EXPECT_TRUE(board->_isCanTouch(Jewel_Main_Struct{1, 0}));
}

TEST_F(BoardTest, OnlyTheTimeModeKeepsItsModeFileAsTheBoardsOwnRecord) {
    putAsset("config/config_chronos.txt", "// MAP-MODE\nscore_add_percent_level_1:7\n");
    putAsset("config/config_classic.txt", "// MAP-MODE\nscore_add_percent_level_1:9\n");
    struct Case {
        int mode;
        int kept;
    };
    // Mode 2 has a file that says 9 and still reads 0, the same answer as for a missing key.
    // Scoring has to agree with the board's own record in each case.
    for (const Case c : {Case{3, 7}, Case{2, 0}, Case{4, 0}}) {
        GameDefine::getInstance()->setTypeGame(c.mode);
        auto* fresh = JewelGame::create();
        fresh->createMatrix(8, 8);
        EXPECT_EQ(fresh->getMapConfig().getSetting("score_add_percent_level_1"), c.kept)
            << "mode " << c.mode;
        EXPECT_EQ(fresh->getScoring().bonusPercent(1), c.kept) << "mode " << c.mode;
    }
}

// A level's bonus raises a piece's points, rounded down; only keys that name a level as the game
// writes one count, and a level the table leaves out has none.
TEST(JewelScoring, ReadsThePointsAndTheBonusOfEachLevel) {
    MapConfig points;
    points._mapSetting = {{"score_origin", 10},
                          {"score_add_more", 5},
                          {"score_add_special", 10},
                          {"score_special_clear_map", 50}};
    MapConfig levels;
    // The last three keys carry 90 so that a wrongly accepted one would show: were "04" read as
    // level 4, 10 points there would be worth 19 instead of 10.
    levels._mapSetting = {{"score_add_percent_level_1", 0},  {"score_add_percent_level_2", 5},
                          {"score_add_percent_level_3", 15}, {"score_add_percent_level_04", 90},
                          {"score_add_percent_level_x", 90}, {"score_add_percent_level_", 90}};
    const JewelScoring scoring = JewelScoring::read(points, levels);
    EXPECT_EQ(scoring.origin, 10);
    EXPECT_EQ(scoring.addEach, 5);
    EXPECT_EQ(scoring.addSpecial, 10);
    EXPECT_EQ(scoring.clearMap, 50);
    struct Case {
        int points, level, worth;
    };
    // Rounding down shows in 15 at 5 percent, 15.75 to 15, in 10 at 15 percent, 11.5 to 11, and in
    // 70 at 15 percent, 80.5 to 80. Levels 0 and 4 have no entry and leave the points as they are.
    for (const Case c : {Case{10, 1, 10}, Case{15, 2, 15}, Case{20, 2, 21}, Case{10, 3, 11},
                         Case{70, 3, 80}, Case{10, 4, 10}, Case{10, 0, 10}}) {
        EXPECT_EQ(scoring.worth(c.points, c.level), c.worth) << c.points << " at level " << c.level;
    }
}

TEST_F(BoardTest, DestroyedPiecesGiveTheirPicturesAndLabelsBackToThePool) {
    // Under a top row of holes nothing refills, so nothing takes the pictures out again.
    build(mapText(3, 4, {"0 0 0", "2 3 6", "5 6 5", "6 5 5"},
                  "score_origin:10\n// MAP-DROP\n1|1|1|\n0|0|0|\n0|0|0|\n0|0|0|\n"));
    auto* pool = WPoolManager::getInstance();
    // The swap makes the bottom row 5 5 5. After the fall that row reads 6 6 5 and the one above
    // it 2 3 6, so nothing else lines up and exactly three pieces score.
    dragCells(0, 1, 0, 0);
    const std::size_t sprites = pool->getWaitingCount(WPoolManager::kSprite);
    advance(0.5f);
    // The two counts are baselines taken at different times: pictures right after the drag, labels
    // half a second into the destruction. The checks ask for at least three more of each, since
    // other nodes may return to the pool too.
    const std::size_t labels = pool->getWaitingCount(WPoolManager::kLabel);
    advance(1.5f);
    EXPECT_EQ(log.count("callbackAddScore"), 3);
    EXPECT_GE(pool->getWaitingCount(WPoolManager::kSprite), sprites + 3) << "three pictures";
    EXPECT_GE(pool->getWaitingCount(WPoolManager::kLabel), labels + 3) << "three score labels";
}

// The one set-up every board of a game goes through: the scene, the simulator and these tests.
TEST_F(BoardTest, EachModeSetsUpItsOwnSwitchesAndSize) {
    // The 5 x 6 map for level 3 differs from the fixed sizes, so mode 1 can only pass by taking
    // its size from the map.
    putAsset("map/map3.txt", mapText(5, 6, {}));
    struct Case {
        int mode;
        int width, height;
        std::vector<int> switchedOn;
    } cases[] = {
        {1, 5, 6, {CONFIG_SHUFFLE, CONFIG_CLEAR_SPECIAL}},
        {2, 8, 8, {}},
        {3, 8, 8, {CONFIG_CLOCK, CONFIG_SHUFFLE}},
        {4, 8, 10, {CONFIG_BUTTERFLY, CONFIG_SHUFFLE}},
    };
    for (const Case& c : cases) {
        GameDefine::getInstance()->setTypeGame(c.mode);
        GameDefine::getInstance()->setLevelGame(3);
        auto* fresh = JewelGame::create();
        ASSERT_TRUE(JewelModeSetup::build(*fresh)) << "mode " << c.mode;
        EXPECT_EQ(fresh->getWidth(), c.width) << "mode " << c.mode;
        EXPECT_EQ(fresh->getHeight(), c.height) << "mode " << c.mode;
        // Each switch is checked for off as well as on. CONFIG_SCIENT is in no mode's list and so
        // has to read 0 in all four.
        for (int key : {CONFIG_BUTTERFLY, CONFIG_CLOCK, CONFIG_SCIENT, CONFIG_SHUFFLE,
                        CONFIG_CLEAR_SPECIAL}) {
            const bool on =
                std::find(c.switchedOn.begin(), c.switchedOn.end(), key) != c.switchedOn.end();
            EXPECT_EQ(fresh->getGameConfig(key), on ? 1 : 0) << "mode " << c.mode << " key " << key;
        }
    }
    // The special mode is started: its first butterfly is on the bottom row.
    int butterflies = 0;
    GameDefine::getInstance()->setTypeGame(4);
    auto* special = JewelGame::create();
    JewelModeSetup::build(*special);
    for (int x = 0; x < 8; ++x) {
        butterflies += special->getItem(x, 0) && special->getItem(x, 0)->isButterfly() ? 1 : 0;
    }
    EXPECT_EQ(butterflies, 1);
}

namespace {
// Cells that are neither a hole nor a stone and hold no piece.
std::vector<std::pair<int, int>> emptyCells(const JewelGame& board) {
    std::vector<std::pair<int, int>> empty;
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            // A hole is a cell without a background. Of the overlays only a stone keeps a piece
            // out, so iced, locked and covered cells count as empty when they hold none.
            const bool takesPiece =
                board.getBackground(x, y) &&
                !(board.getBreak(x, y) && board.getBreak(x, y)->getValue() == OVERLAY_STONE);
            if (takesPiece && !board.getItem(x, y)) {
                empty.emplace_back(x, y);
            }
        }
    }
    return empty;
}
}  // namespace

// The fill that makes sure of a first move draws again; ice and locks must not keep it from
// giving their cells a piece.
TEST_F(BoardTest, IceAndLockCellsHoldAPieceOnEveryStart) {
    // Rows are written top first, so the locks lie on row 1 and the double ice on row 0, where the
    // life number of 2 is read below.
    const std::string rowOfLocksAndDoubleIce =
        "// MAP-BREAK\n0|0|0|0|0|0|0|0|\n0|0|0|0|0|0|0|0|\n5|5|5|5|5|5|5|5|\n4|4|4|4|4|4|4|4|\n";
    for (int seed = 1; seed <= 150; ++seed) {
        engine::setRandomSeed(static_cast<std::uint64_t>(seed));
        build(
            mapText(8, 4, {}, "item_1:1\nitem_2:1\nitem_3:1\nitem_4:1\n" + rowOfLocksAndDoubleIce),
            1);
        ASSERT_TRUE(emptyCells(*board).empty()) << "seed " << seed;
        ASSERT_EQ(board->getItem(3, 0)->getLifeNumber(), 2) << "seed " << seed;
        board->removeFromParent();
    }
    // Nothing on this board can ever move, so every fill is drawn again.
    build(mapText(3, 3, {}, "// MAP-BREAK\n3|5|4|\n5|3|5|\n4|5|3|\n"), 1);
    // The bottom row is written 4|5|3, so (0,0) has two layers of ice and (1,0) a lock, while the
    // centre has one layer. Drawing again must leave these layers as the map gave them.
    EXPECT_TRUE(emptyCells(*board).empty());
    EXPECT_EQ(board->getItem(0, 0)->getLifeNumber(), 2);
    EXPECT_EQ(board->getItem(1, 1)->getLifeNumber(), 1);
    EXPECT_EQ(board->getBlock(1, 0), 1) << "a locked piece stays put";
}

TEST_F(BoardTest, ABoardBeyondEightByTenIsRefusedWithOneLine) {
    struct Case {
        int width, height;
        // The limit holds for each side and not for the number of cells: 9 x 8 is 72 cells, fewer
        // than the 80 of 8 x 10, and is still refused. The last case has more cells than a 32-bit
        // int can count.
        bool built;
    } cases[] = {{8, 10, true}, {9, 8, false}, {8, 11, false}, {100000, 100000, false}};
    for (const Case& c : cases) {
        engine::LogCapture capture;
        putAsset("map/big.txt", mapText(c.width, c.height, {}));
        auto* fromMap = JewelGame::create();
        fromMap->createWithMap("map/big.txt");
        // Starting a refused board has to be harmless and must not log the refusal again.
        fromMap->startGame();
        auto* random = JewelGame::create();
        random->createMatrix(c.width, c.height);
        for (const JewelGame* made : {fromMap, random}) {
            EXPECT_EQ(made->getWidth(), c.built ? c.width : 0) << c.width << " x " << c.height;
            EXPECT_EQ(made->getHeight(), c.built ? c.height : 0) << c.width << " x " << c.height;
            // A built board has one child in the item layer for each cell. The product is only
            // worked out for sizes that are built, so it cannot overflow for the huge case.
            EXPECT_EQ(made->getLayerItem()->getChildrenCount(),
                      c.built ? static_cast<std::size_t>(c.width * c.height) : 0u);
        }
        const std::string line = "board: a " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height) +
                                 " board is larger than the largest, 8 x 10; none is built";
        // Two refusals are expected because the map board and the random board each log the line
        // once; the capture is new for each case, so counts do not add up across sizes.
        EXPECT_EQ(capture.count(line), c.built ? 0 : 2) << c.width << " x " << c.height;
    }
}
