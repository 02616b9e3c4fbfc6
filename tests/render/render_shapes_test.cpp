// Clips, nine-slice panels and progress timers by their pixels.
#include <gtest/gtest.h>

#include "engine/actions/ProgressTo.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "tests/support/OffscreenTest.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kYellow(255, 255, 0, 255);
constexpr Color4B kGray(128, 128, 128, 255);
constexpr Color4B kWhite(255, 255, 255, 255);
// Also what an undrawn pixel reads as, so expecting black means that nothing was drawn there.
constexpr Color4B kBlack(0, 0, 0, 255);

using ShapesTest = tessaro::testing::OffscreenTest;

engine::LayerColor* redSquare(float size) {
    return engine::LayerColor::create(kRed, size, size);
}

TEST_F(ShapesTest, ClipCutsItsChildren) {
    // Moved to (100, 100), the clip shows world 100..150 both ways. The child reaches well past
    // that, so a black pixel at 170 is the clip's work and not the end of the square.
    auto* clip = engine::ClippingRectangleNode::create(Rect(0, 0, 50, 50));
    clip->setPosition(100, 100);
    clip->addChild(redSquare(200));
    scene()->addChild(clip);

    EXPECT_EQ(pixel(120, 120), kRed);
    EXPECT_EQ(pixel(148, 148), kRed);
    EXPECT_EQ(pixel(170, 120), kBlack);
    EXPECT_EQ(pixel(120, 170), kBlack);
    clip->setClippingEnabled(false);
    // With clipping off, the same child shows beyond the rectangle.
    EXPECT_EQ(pixel(170, 170), kRed);
}

TEST_F(ShapesTest, NestedClipsIntersect) {
    struct Case {
        Rect inner;  // in the outer clip's space; the outer clip is world 100..150
        Vec2 drawn, cut;
    } cases[] = {
        {Rect(25, 25, 50, 50), Vec2(130, 130), Vec2(160, 160)},  // overlap 125..150
        {Rect(100, 100, 50, 50), Vec2(-1, -1), Vec2(220, 220)},  // no overlap: nothing
    };
    for (const auto& c : cases) {
        // The scene is kept between cases, so the previous clips must go first.
        scene()->removeAllChildren();
        auto* outer = engine::ClippingRectangleNode::create(Rect(0, 0, 50, 50));
        outer->setPosition(100, 100);
        auto* inner = engine::ClippingRectangleNode::create(c.inner);
        inner->addChild(redSquare(300));
        outer->addChild(inner);
        scene()->addChild(outer);
        // A negative position marks a case in which nothing may be drawn.
        if (c.drawn.x >= 0) {
            EXPECT_EQ(pixel(c.drawn.x, c.drawn.y), kRed);
        }
        // This point lies inside the inner clip but outside the outer one: 160 is within 125..175
        // yet past 150. An inner clip that replaced the outer one instead of narrowing it would
        // paint it red.
        EXPECT_EQ(pixel(c.cut.x, c.cut.y), kBlack);
        EXPECT_EQ(pixel(110, 110), kBlack);  // inside the outer clip only
        if (c.drawn.x < 0) {
            // An empty intersection must draw no triangles at all; black pixels alone wouldn't
            // show that.
            EXPECT_EQ(renderer().getTriangleCount(), 0u);
        }
    }
}

TEST_F(ShapesTest, NineSliceStretchedThreeTimesKeepsItsCorners) {
    // 30 × 30: 10-pixel corners in four colours, grey edges, white centre.
    std::string path = writePicture("panel.png", 30, 30, [](int x, int y) {
        // Rows count from the top of the picture, while the probes below use y pointing up, so row
        // 0 appears at the high y values.
        int col = x / 10, row = y / 10;
        if (col != 1 && row != 1) {
            return row == 0 ? (col == 0 ? kRed : kGreen) : (col == 0 ? kBlue : kYellow);
        }
        return (col == 1 && row == 1) ? kWhite : kGray;
    });
    // The rectangle marks the stretchable middle third, which leaves 10 pixels on each side as
    // fixed borders.
    auto* panel = engine::Scale9Sprite::create(path, Rect(10, 10, 10, 10));
    panel->setPreferredSize(engine::Size(90, 90));
    panel->setPosition(200, 200);  // spans 155..245
    scene()->addChild(panel);

    // The corners stay 10 pixels wide, so the left ones cover x 155..165 and the middle stretches
    // from 10 to 70. Scaled as a whole, the panel would have 30-pixel corners, and (168, 243)
    // would be red instead of grey.
    struct Case {
        float x, y;
        Color4B color;
    } cases[] = {
        {157, 243, kRed},    {163, 237, kRed},   {243, 243, kGreen}, {157, 157, kBlue},
        {243, 157, kYellow}, {168, 243, kGray},  {157, 168, kGray},  {200, 243, kGray},
        {200, 200, kWhite},  {170, 170, kWhite}, {153, 200, kBlack},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pixel(c.x, c.y), c.color) << "at " << c.x << ", " << c.y;
    }
}

class ProgressTest : public ShapesTest {
  protected:
    // The timer is already in the scene, in its default type and direction. Tests that need
    // another type set it themselves.
    engine::ProgressTimer* whiteTimer() {
        std::string path = writePicture("bar.png", 40, 40, [](int, int) { return kWhite; });
        auto* timer = engine::ProgressTimer::create(engine::Sprite::create(path));
        timer->setPosition(200, 200);  // spans 180..220
        scene()->addChild(timer);
        return timer;
    }
};

TEST_F(ProgressTest, RadialFillsClockwiseFromTwelve) {
    auto* timer = whiteTimer();
    // Which quadrants are lit: top right, bottom right, bottom left, top left.
    struct Case {
        float percentage;
        bool reverse;
        bool lit[4];
    } cases[] = {
        {25, false, {true, false, false, false}}, {50, false, {true, true, false, false}},
        {75, false, {true, true, true, false}},   {100, false, {true, true, true, true}},
        {25, true, {false, false, false, true}},  {0, false, {false, false, false, false}},
    };
    // In the same order as lit. The points sit 10 pixels from the centre both ways, clear of the
    // edges between quadrants, so rounding at an edge can't decide a case.
    const Vec2 probes[4] = {Vec2(210, 210), Vec2(210, 190), Vec2(190, 190), Vec2(190, 210)};
    // One timer serves all cases, so both settings are made anew each time. The reversed 25% case
    // lights the top left quadrant, where a forward fill arrives last.
    for (const auto& c : cases) {
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percentage);
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(pixel(probes[q].x, probes[q].y), c.lit[q] ? kWhite : kBlack)
                << c.percentage << "% reverse " << c.reverse << " quadrant " << q;
        }
    }
}

TEST_F(ProgressTest, BarGrowsFromItsMidpointAlongItsRate) {
    auto* timer = whiteTimer();
    timer->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at the left edge with a change along x alone makes the bar grow rightwards at
    // full height. At 50% it covers x 180..200, so 198 is lit and 202 is not.
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    EXPECT_EQ(pixel(185, 215), kWhite);
    EXPECT_EQ(pixel(198, 185), kWhite);
    EXPECT_EQ(pixel(202, 200), kBlack);

    timer->setMidpoint(Vec2(0.5f, 0));  // grows upward from the bottom edge
    timer->setBarChangeRate(Vec2(0, 1));
    // The percentage is still 50, now measured upwards: y 180..200 is lit across the full width.
    EXPECT_EQ(pixel(215, 185), kWhite);
    EXPECT_EQ(pixel(215, 205), kBlack);
}

TEST_F(ProgressTest, ProgressToRunsFromTheCurrentValue) {
    auto* timer = whiteTimer();
    timer->setPercentage(20);
    timer->runAction(engine::ProgressTo::create(0.6f, 80));
    advance(0.3f);
    // Halfway through 0.6 seconds the value is halfway from 20 to 80. A run starting from 0 would
    // be near 40. The tolerance allows for time advancing in frames.
    EXPECT_NEAR(timer->getPercentage(), 50, 2);
    advance(0.4f);
    // 0.7 seconds have passed in all, more than the action lasts, so it must stop exactly on its
    // target.
    EXPECT_FLOAT_EQ(timer->getPercentage(), 80);
}

}  // namespace
