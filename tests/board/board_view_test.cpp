// What the player sees of a piece frame by frame: its picture through its idle loop, its path
// when it slides and falls, where new pieces start.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/libs/WSprite.h"
#include "tests/support/BoardTest.h"

using tessaro::testing::BoardTest;

namespace {

std::string pictureOf(const JewelItem* item) {
    const auto* picture = dynamic_cast<const WSprite*>(item->getPicture());
    return picture ? picture->getimageNameNow() : "";
}

}  // namespace

TEST_F(BoardTest, CollectablesKeepTheirPictureThroughTheIdleLoop) {
    // The pot's idle blink ends by putting its still picture back; a piece that became
    // something else must not turn back into a pot.
    build(mapText(3, 3, {"1 2 3", "4 b5 6", "7 f1 2"}));
    struct Case {
        int x, y;
        const char* picture;
    };
    const Case cases[] = {{1, 1, "ingame/bomb_red.png"}, {1, 0, "ingame/monster_blue.png"}};
    for (int frame = 1; frame <= 10 * 60; ++frame) {
        frames(1);
        for (const Case& c : cases) {
            ASSERT_EQ(pictureOf(board->getItem(c.x, c.y)), c.picture) << "frame " << frame;
        }
    }
}

TEST_F(BoardTest, APieceThatSlidesAndThenFallsIsSeenSliding) {
    // The stone tops the middle column; the line empties the column under it, and the top
    // left piece slides in diagonally and falls to the bottom.
    build(mapText(3, 4, {"1 0 3", "4 5 6", "6 5 4", "7 2 5"},
                  "// MAP-BREAK\n0|2|0|\n0|0|0|\n0|0|0|\n0|0|0|\n"));
    board->queueRefillTypes({2, 3, 4, 6, 7, 1});
    JewelItem* slider = board->getItem(0, 3);
    const engine::Vec2 from = board->_getPositionByXY(0, 3);
    const engine::Vec2 corner = board->_getPositionByXY(1, 2);
    const engine::Vec2 bottom = board->_getPositionByXY(1, 0);
    dragCells(1, 0, 2, 0);
    std::vector<engine::Vec2> path;
    for (int frame = 0; frame < 120 && path.size() < 60; ++frame) {
        if (slider->isNavigating() || !path.empty()) {
            path.push_back(slider->getPosition());
        }
        frames(1);
    }
    ASSERT_FALSE(path.empty()) << "the piece never slid";
    // A quarter of the way through its slide the piece is between the two columns...
    EXPECT_GT(path[3].x, from.x);
    EXPECT_LT(path[3].x, corner.x);
    // ... and it never cuts below the stone's lower corner before it stands in the new column.
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i].x < corner.x - 0.5f) {
            EXPECT_GE(path[i].y, corner.y - 0.5f) << "frame " << i;
        }
    }
    EXPECT_EQ(path.back(), bottom);
    EXPECT_EQ(board->getItem(1, 0), slider);
}

TEST_F(BoardTest, ARefillsNewPiecesStartOneCellApartInTheirColumnsOrder) {
    build(mapText(3, 4, {"1 2 3", "4 5 6", "4 6 5", "7 4 3"}));
    board->queueRefillTypes({5, 7, 5});
    std::map<const JewelItem*, bool> old;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 4; ++y) {
            old[board->getItem(x, y)] = true;
        }
    }
    dragCells(0, 0, 1, 0);
    std::map<int, float> startOf;  // target row -> the height the new piece started at
    for (int frame = 0; frame < 120 && startOf.size() < 3; ++frame) {
        frames(1);
        for (int y = 0; y < 4; ++y) {
            const JewelItem* item = board->getItem(0, y);
            if (item && !old.count(item) && !startOf.count(y)) {
                startOf[y] = item->getPosition().y;
            }
        }
    }
    ASSERT_EQ(startOf.size(), 3u);
    const float top = 4 * jewel::kCellSize;
    EXPECT_FLOAT_EQ(startOf[1], top);
    EXPECT_FLOAT_EQ(startOf[2], top + jewel::kCellSize);
    EXPECT_FLOAT_EQ(startOf[3], top + 2 * jewel::kCellSize);
}

TEST_F(BoardTest, TwoColourSpecialsShockWavePushesThePiecesOnlyWithoutReducedMotion) {
    struct Case {
        bool reduced;
        bool pushed;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        build(mapText(4, 3, {"4 2 3 s", "6 7 0 5", "8 8 1 2"},
                      "// MAP-BREAK\n0|0|0|0|\n0|0|2|0|\n"
                      "0|0|0|4|\n"));
        board->setReducedMotion(c.reduced);
        // The scient at the corner stays through the wave.
        const JewelItem* stays = board->getItem(3, 0);
        const engine::Vec2 home = stays->getPosition();
        dragCells(0, 0, 1, 0);
        float farthest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            frames(1);
            farthest = std::max(farthest, stays->getPosition().distance(home));
        }
        EXPECT_EQ(farthest > 1, c.pushed) << "reduced " << c.reduced << ": " << farthest;
        board->removeFromParent();
    }
}
