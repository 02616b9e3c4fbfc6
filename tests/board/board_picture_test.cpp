// The board drawn with the shipped pictures into an offscreen frame: what a screenshot shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/support/BoardTest.h"

namespace {

// Lets tests read back real pixels. Pictures and renderer are put in place in SetUp, before a test
// body builds its board.
class BoardPictureTest : public tessaro::testing::BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        useShippedPictures();
        director().setRenderer(std::make_unique<engine::OffscreenRenderer>());
    }

    engine::OffscreenRenderer& offscreen() {
        // The cast holds only while the renderer installed in SetUp stays in place.
        return static_cast<engine::OffscreenRenderer&>(*director().getRenderer());
    }
    // Call this after changing the board and before reading pixels; marking the director dirty
    // first asks for a fresh picture even if nothing has moved.
    void draw() {
        director().markDirty();
        frames(1);
    }
    // The output pixel under a point of the board's own space.
    engine::Color4B pixelAt(const engine::Vec2& boardPoint) {
        const engine::Vec2 p = director().convertToUI(board->convertToWorldSpace(boardPoint));
        return offscreen().pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

struct Hsv {
    float hue = 0;  // degrees
    float saturation = 0;
    float value = 0;
};

// The strongest channel picks the sector, and the other two place the hue inside it. For 255, 128,
// 0 the sector is about 0.5, so the hue is about 30 degrees. Adding 6 before fmod keeps reds that
// lean to blue positive: 255, 0, 128 gives about 5.5, or 330 degrees. Greys keep hue 0, and black
// skips the division by zero.
Hsv hsvOf(const engine::Color4B& c) {
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float high = std::max({r, g, b});
    const float spread = high - std::min({r, g, b});
    Hsv hsv{0, high > 0 ? spread / high : 0, high};
    if (spread > 0) {
        const float sector = high == r   ? std::fmod((g - b) / spread + 6, 6.0f)
                             : high == g ? (b - r) / spread + 2
                                         : (r - g) / spread + 4;
        hsv.hue = sector * 60;
    }
    return hsv;
}

// A low bound above the high one means the range runs through 0 degrees: 340 to 15 accepts 350 and
// 5 but not 180.
bool hueWithin(float hue, float low, float high) {
    return low <= high ? hue >= low && hue <= high : hue >= low || hue <= high;
}

}  // namespace

TEST_F(BoardPictureTest, AButterflysColourReadsThroughItsPetals) {
    struct Case {
        const char* token;
        float hueLow, hueHigh;  // the colour's range; white is told by a low saturation
    };
    const Case cases[] = {
        {"f1", 190, 250}, {"f2", 80, 160}, {"f3", 15, 45}, {"f4", 260, 320},
        {"f5", 340, 15},  {"f6", -1, -1},  {"f7", 35, 70},
    };
    for (const Case& c : cases) {
        build(mapText(3, 3, {"1 2 3", std::string("4 ") + c.token + " 6", "7 1 2"}));
        advance(1.5f);  // the petals are at full flow
        draw();
        // Its wings, where the colour is: the body between them is dark, the emblems white.
        const engine::Vec2 centre = board->_getPositionByXY(1, 1);
        int readable = 0, total = 0;
        // Four wing spots with nine samples each make 36 pixels. The percentage is cut to a whole
        // number, so 29 readable pixels pass (80) and 28 fail (77).
        for (const engine::Vec2 wing : {engine::Vec2(-34, 2), engine::Vec2(34, 2),
                                        engine::Vec2(-20, -20), engine::Vec2(20, -20)}) {
            for (float dx = -3; dx <= 3; dx += 3) {
                for (float dy = -3; dy <= 3; dy += 3) {
                    const Hsv hsv = hsvOf(pixelAt(centre + wing + engine::Vec2(dx, dy)));
                    ++total;
                    const bool white = c.hueLow < 0;
                    readable +=
                        white ? hsv.saturation < 0.25f && hsv.value > 0.6f
                              : hsv.saturation > 0.3f && hueWithin(hsv.hue, c.hueLow, c.hueHigh);
                }
            }
        }
        ASSERT_GT(total, 0) << c.token;
        EXPECT_GE(readable * 100 / total, 80) << c.token << ": " << readable << " of " << total;
        // Clears the finished board away so that the next token is not drawn together with it.
        scene()->removeAllChildren();
    }
}

TEST_F(BoardPictureTest, NewPiecesAreHiddenUntilTheyPassTheBoardsTopEdge) {
    build(mapText(3, 4, {"1 2 3", "4 5 6", "4 6 5", "7 4 3"}));
    board->queueRefillTypes({5, 7, 5});
    // Column 0 becomes 1 4 4 4 from the top, so its three 4s clear and the three queued pieces
    // enter through that column.
    dragCells(0, 0, 1, 0);
    // The board is centred on its origin and four cells high, so its top edge is two cells up.
    const float topEdge = 2 * jewel::kCellSize;
    const float column = board->_getPositionByXY(0, 0).x;
    int framesWithNewPieces = 0;
    for (int frame = 0; frame < 40; ++frame) {
        frames(1);
        bool above = false;
        for (const engine::Node* child : board->getLayerItem()->getChildren()) {
            // A centre more than a full cell over the edge belongs to a piece still wholly outside
            // the board. Frames without one are skipped, as they would prove nothing.
            above = above || child->getPosition().y > topEdge + jewel::kCellSize;
        }
        if (!above) {
            continue;
        }
        ++framesWithNewPieces;
        draw();
        for (float y = topEdge + 2; y < topEdge + 4 * jewel::kCellSize; y += 8) {
            for (float dx = -40; dx <= 40; dx += 8) {
                // Nothing but the cleared frame above the board.
                ASSERT_EQ(pixelAt(engine::Vec2(column + dx, y)), engine::Color4B(0, 0, 0, 255))
                    << "a piece drawn above the board at " << y << ", frame " << frame;
            }
        }
    }
    // Fails if no frame ever had a piece waiting above, since the pixel checks would then never
    // have run.
    EXPECT_GT(framesWithNewPieces, 0);
}

TEST_F(BoardPictureTest, RowFlamesCarryAParticleTrail) {
    build(mapText(5, 3, {"6 7 6 7 6", "7 1 6 6 7", "6 2 1r 1 7"}));
    board->queueRefillTypes({3, 4, 5, 3, 4, 5, 3, 4, 5});
    // Brings a 1 down beside the 1r, so the bottom row reads 6 1 1r 1 7 and the line sets off the
    // row special.
    dragCells(1, 0, 1, 1);
    int flamesWithTrails = 0;
    // Stops at the first frame with a live trail, so both flames must already have particles in
    // that same frame.
    for (int frame = 0; frame < 90 && flamesWithTrails == 0; ++frame) {
        frames(1);
        for (engine::Node* effect : board->getLayerEffect()->getChildren()) {
            for (engine::Node* child : effect->getChildren()) {
                // Trails hang one level below the effect nodes; other children cast to null and
                // are not counted.
                const auto* trail = dynamic_cast<engine::ParticleSystem*>(child);
                flamesWithTrails += trail && trail->getParticleCount() > 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(flamesWithTrails, 2) << "one trail for each flame";
}
