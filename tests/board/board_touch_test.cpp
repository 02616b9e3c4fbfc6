#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/SdlEventPump.h"
#include "tests/support/BoardTest.h"
#include "tests/support/SdlEvents.h"

using tessaro::testing::BoardTest;

namespace {
// Top row first, so cell (0, 0) is the 7. No three equal pieces stand in line, and no single swap
// brings three together, so nothing clears by itself.
const std::vector<std::string> kNoLines = {"1 2 3 4", "4 5 6 1", "7 1 2 3"};
}

TEST_F(BoardTest, TapsSelectDeselectAndSwapNeighbours) {
    build(mapText(4, 3, kNoLines));
    tapCell(0, 0);
    EXPECT_TRUE(board->getItem(0, 0)->getProperties(PROPERTY_SELECT));
    tapCell(0, 0);
    EXPECT_FALSE(board->getItem(0, 0)->getProperties(PROPERTY_SELECT));

    // A piece two cells away takes over the selection instead of swapping.
    tapCell(0, 0);
    tapCell(2, 0);
    EXPECT_FALSE(board->getItem(0, 0)->getProperties(PROPERTY_SELECT));
    EXPECT_TRUE(board->getItem(2, 0)->getProperties(PROPERTY_SELECT));
    EXPECT_TRUE(board->getCanTouch());

    tapCell(3, 0);
    EXPECT_FALSE(board->getCanTouch());
    EXPECT_FALSE(board->getItem(2, 0)->getProperties(PROPERTY_SELECT));
}

TEST_F(BoardTest, DragsSwapOnlyWithADirectNeighbour) {
    build(mapText(4, 3, kNoLines));
    // One jump over two cells does nothing.
    touchDown(cellPoint(0, 1));
    touchMove(cellPoint(2, 1));
    touchUp(cellPoint(2, 1));
    EXPECT_TRUE(board->getCanTouch());
    tapCell(0, 1);  // the drag left (0,1) selected; this deselects it
    dragCells(1, 1, 1, 2);
    EXPECT_FALSE(board->getCanTouch());
    EXPECT_EQ(log.argsOf("callbackActionGameType").front(), "[2]");
}

TEST_F(BoardTest, PositionsPastTheEdgesFindNoPiece) {
    build(mapText(4, 3, kNoLines));
    struct Case {
        engine::Vec2 point;
        bool found;
    };
    // The board is centred on the origin with cells 92 wide, so the column is (x + 184) / 92: 184
    // gives 4, one past the last, and 183.9 still gives 3. At -184.5 the result is just below 0;
    // cutting off the fraction would wrongly turn it into column 0.
    const Case cases[] = {
        {{-184, 0}, true},  // the left edge belongs to column 0
        {{184, 0}, false},  // the right edge maps to column 4
        {{0, 138}, false},  // the top edge maps to row 3
        {{0, -138}, true},  // the bottom edge belongs to row 0
        {{-184.5f, 0}, false}, {{183.9f, 137.9f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->_getItemsFromPosition(c.point) != nullptr, c.found)
            << c.point.x << ", " << c.point.y;
    }
}

TEST_F(BoardTest, TouchesAreDeclinedWhileInputIsOffAndOnCoveredCells) {
    build(mapText(4, 3, kNoLines, "// MAP-BREAK\n0|0|0|0|\n0|1|0|0|\n0|0|0|0|\n"));
    tapCell(1, 1);
    EXPECT_FALSE(board->getItem(1, 1)->getProperties(PROPERTY_SELECT));
    // Cell (0, 0) has no cover, so only the switched-off input can explain why this tap selects
    // nothing.
    board->setCanTouch(false);
    tapCell(0, 0);
    EXPECT_FALSE(board->getItem(0, 0)->getProperties(PROPERTY_SELECT));
}

TEST_F(BoardTest, AWobbleNearACellsEdgeIsATapNotADrag) {
    build(mapText(4, 3, kNoLines));
    const engine::Vec2 nearEdge = cellPoint(0, 1) + engine::Vec2(40, 0);
    struct Case {
        float travel;  // to the right, in device units, onto the neighbour
        bool swaps;
    };
    // All three travels end on the neighbour, so the distance decides and not the cell; the limit
    // lies between 22 and 24. The swapping case must stay last, because it leaves the board closed
    // to touches.
    for (const Case c : {Case{10, false}, Case{22, false}, Case{24, true}}) {
        touchDown(nearEdge);
        frames(1);
        touchMove(nearEdge + engine::Vec2(c.travel, 0));
        frames(1);
        touchUp(nearEdge + engine::Vec2(c.travel, 0));
        frames(1);
        EXPECT_EQ(!board->getCanTouch(), c.swaps) << c.travel;
        if (!c.swaps) {
            EXPECT_TRUE(board->getItem(0, 1)->getProperties(PROPERTY_SELECT)) << c.travel;
            tapCell(0, 1);  // lets it go again
        }
    }
}

TEST_F(BoardTest, ADragFromThePieceLeftSelectedByAFailedDragSwapsIt) {
    build(mapText(4, 3, kNoLines));
    // Kept from before the touches, so the last check can tell that this very piece moved, not
    // another one of its type.
    JewelItem* piece = board->getItem(0, 1);
    touchDown(cellPoint(0, 1));
    touchMove(cellPoint(2, 1));  // over two cells: nothing
    touchUp(cellPoint(2, 1));
    ASSERT_TRUE(piece->getProperties(PROPERTY_SELECT));
    dragCells(0, 1, 1, 1);
    EXPECT_FALSE(board->getCanTouch());
    EXPECT_EQ(board->getItem(1, 1), piece);
}

TEST_F(BoardTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    build(mapText(4, 3, kNoLines));
    JewelItem* piece = board->getItem(0, 1);
    touchDown(cellPoint(0, 1), 0);
    frames(1);
    touchDown(cellPoint(2, 1), 1);
    frames(1);
    EXPECT_FALSE(board->getItem(2, 1)->getProperties(PROPERTY_SELECT));
    touchMove(cellPoint(1, 1), 0);
    // Checked before the finger lifts: the swap happens on the move, not on the release.
    EXPECT_EQ(board->getItem(1, 1), piece) << "the first finger's piece moved";
    touchUp(cellPoint(1, 1), 0);
    touchUp(cellPoint(2, 1), 1);
    frames(1);
}

// Fingers as a phone's touch screen gives them (fractions of the window), put on SDL's queue and
// read by the real event pump: the board still follows one finger at a time, and a finger held
// while the app goes to the background is let go, so the next one plays.
TEST_F(BoardTest, FingersThroughTheEventPumpFollowTheOneFingerRule) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    build(mapText(4, 3, kNoLines));
    engine::SdlEventPump pump;
    const engine::Size frame = director().getFrameSize();
    const auto finger = [&](Uint32 type, SDL_FingerID id, int x, int y) {
        const engine::Vec2 at = deviceToWindow(cellPoint(x, y));
        tessaro::testing::pushFinger(type, id, at.x / frame.width, at.y / frame.height);
        pump.pollAll();
        frames(1);
    };
    JewelItem* piece = board->getItem(0, 1);
    finger(SDL_FINGERDOWN, 40, 0, 1);
    finger(SDL_FINGERDOWN, 41, 2, 1);
    EXPECT_FALSE(board->getItem(2, 1)->getProperties(PROPERTY_SELECT));
    finger(SDL_FINGERMOTION, 41, 1, 1);
    EXPECT_TRUE(board->getCanTouch()) << "the second finger moved a piece";
    finger(SDL_FINGERMOTION, 40, 1, 1);
    EXPECT_EQ(board->getItem(1, 1), piece);
    finger(SDL_FINGERUP, 40, 1, 1);
    finger(SDL_FINGERUP, 41, 1, 1);
    settle();

    finger(SDL_FINGERDOWN, 42, 0, 0);
    tessaro::testing::pushEvent(SDL_APP_WILLENTERBACKGROUND);
    tessaro::testing::pushEvent(SDL_APP_DIDENTERFOREGROUND);
    pump.pollAll();
    finger(SDL_FINGERDOWN, 43, 3, 0);
    EXPECT_TRUE(board->getItem(3, 0)->getProperties(PROPERTY_SELECT));
    finger(SDL_FINGERUP, 43, 3, 0);
    finger(SDL_FINGERUP, 42, 0, 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
