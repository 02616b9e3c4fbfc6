// A board at rest on the software window path: its idle animations wake the window only where
// and when a picture changes, and the window shows exactly what a whole offscreen frame would.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/Sprite.h"
#include "tests/support/BoardTest.h"
#include "tests/support/SurfaceWindowCheck.h"

namespace {

using tessaro::testing::pixelsUnlikeOffscreen;
using tessaro::testing::surfaceWindow;

class BoardRedrawTest : public tessaro::testing::BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        useShippedPictures();
        tessaro::testing::useSurfaceWindow();
    }

    // Every picture shown under `node` (which texture, which part of it), in drawing order.
    static void collectPictures(const engine::Node* node,
                                std::vector<std::pair<const void*, engine::Rect>>& out) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
            out.emplace_back(sprite->getTexture(), sprite->getTextureRect());
        }
        for (const engine::Node* child : node->getChildren()) {
            collectPictures(child, out);
        }
    }

    struct Rest {
        int pictureChanges = 0;  // frames in which some piece showed another picture
        int changedFrames = 0;
        long long largestChange = 0;  // pixels of the largest frame's change
    };
    // Lets the board rest for `seconds` and tells what reached the window meanwhile.
    Rest rest(float seconds) {
        Rest seen;
        const int count = static_cast<int>(seconds * 60);
        std::vector<std::pair<const void*, engine::Rect>> pictures, shown;
        collectPictures(board, shown);
        for (int i = 0; i < count; ++i) {
            const auto before = surfaceWindow().changedFrames();
            frames(1);
            pictures.clear();
            collectPictures(board, pictures);
            seen.pictureChanges += pictures != shown ? 1 : 0;
            shown.swap(pictures);
            if (surfaceWindow().changedFrames() == before) {
                continue;
            }
            long long pixels = 0;
            for (const engine::PixelRect& r : surfaceWindow().lastChange()) {
                pixels += static_cast<long long>(r.w) * r.h;
            }
            ++seen.changedFrames;
            seen.largestChange = std::max(seen.largestChange, pixels);
        }
        return seen;
    }
};

constexpr long long kCellPixels = 60 * 60;  // a cell on the 480-wide frame, with its shadow

TEST_F(BoardRedrawTest, AResting8x8BoardChangesOnlyWhereAPieceBlinks) {
    build(mapText(8, 8,
                  {"1 2 3 4 5 6 1 2", "3 4 5 6 1 2 3 4", "5 6 1 2 3 4 5 6", "2 3 4 5 6 1 2 3",
                   "4 5 6 1 2 3 4 5", "6 1 2 3 4 5 6 1", "1 2 3 4 5 6 1 2", "3 4 5 6 1 2 3 4"}));
    settle();
    rest(1);
    const Rest seen = rest(10);
    // A blink is a few picture changes, not 60 frames a second.
    EXPECT_LE(seen.changedFrames, seen.pictureChanges);
    EXPECT_LT(seen.changedFrames, 120);
    // Pieces that blink together (phases fall on tenths of a second) change their own squares
    // and the gaps between near ones, never the whole board.
    EXPECT_LE(seen.largestChange, 24 * kCellPixels);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0);
}

TEST_F(BoardRedrawTest, RestingSpecialsChangeOnlyTheirOwnCells) {
    build(mapText(8, 8,
                  {"1 2 3 4 5 6 1 2", "3 4r 5 6 1 2 3 4", "5 6 1 2 3 4 5 6", "2 3 4 5 8 1 2 3",
                   "4 5 6 1 2 3 4 5", "6 1 2c 3 4 5 6 1", "1 2 3 4 5 6 1 2", "3 4 5 6 1 2x 3 4"}));
    settle();
    rest(1);
    const Rest seen = rest(10);
    // The specials glow on every frame, each in its own cell, beside the pieces that blink.
    EXPECT_GT(seen.changedFrames, 0);
    EXPECT_LE(seen.largestChange, 24 * kCellPixels);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0);
}

}  // namespace
