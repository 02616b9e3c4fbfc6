// Sprites by their pixels: place, colour, turn, blending, flips, sheet frames, missing files.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/OffscreenTest.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using tessaro::testing::nearColor;

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kWhite(255, 255, 255, 255);
constexpr Color4B kBlack(0, 0, 0, 255);

// Four quadrants as players see them: red top left, green top right, blue bottom left, white
// bottom right.
Color4B quadrant(int x, int y, int width, int height) {
    // Here y counts down from the top of the picture, the reverse of the scene's y, so the top
    // half appears at the higher scene positions.
    bool left = x < width / 2, top = y < height / 2;
    return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
}

// Writes the pictures the tests draw: four-colour ones, which reveal a turn or a flip, and plain
// ones for place and blending.
class SpriteTest : public tessaro::testing::OffscreenTest {
  protected:
    // The file name is the same for every size, so a second call within one test would write over
    // the first picture.
    std::string quadrants(int width, int height) {
        return writePicture("quadrants.png", width, height,
                            [=](int x, int y) { return quadrant(x, y, width, height); });
    }
    std::string solid(const std::string& name, Color4B color) {
        return writePicture(name, 20, 10, [=](int, int) { return color; });
    }
};

// The 20 × 10 picture is centred on its position and spans x 90..110 and y 195..205. The probes
// lie just inside and just outside those edges.
TEST_F(SpriteTest, DrawsAtItsPlaceInItsColour) {
    auto* sprite = engine::Sprite::create(solid("red.png", kRed));
    sprite->setPosition(100, 200);
    scene()->addChild(sprite);

    EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 10));
    EXPECT_EQ(pixel(100, 200), kRed);
    EXPECT_EQ(pixel(91, 196), kRed);
    EXPECT_EQ(pixel(88, 200), kBlack);
    EXPECT_EQ(pixel(100, 207), kBlack);

    sprite->setColor(engine::Color3B(0, 255, 0));  // a tint multiplies: red × green is black
    EXPECT_EQ(pixel(100, 200), kBlack);
}

TEST_F(SpriteTest, TurnedSpriteKeepsItsCornersInPlace) {
    auto* sprite = engine::Sprite::create(quadrants(40, 20));
    sprite->setPosition(200, 300);
    sprite->setRotation(90);  // clockwise: the top left corner goes to the top right
    scene()->addChild(sprite);

    // Turned, the 40 × 20 picture covers x 190..210 and y 280..320. The point (213, 300) would be
    // inside the picture if it had not been turned, so it must be black.
    struct Case {
        float x, y;
        Color4B color;
    } cases[] = {{205, 310, kRed},   {205, 290, kGreen}, {195, 310, kBlue},
                 {195, 290, kWhite}, {200, 323, kBlack}, {213, 300, kBlack}};
    for (const auto& c : cases) {
        EXPECT_EQ(pixel(c.x, c.y), c.color) << "at " << c.x << ", " << c.y;
    }
}

TEST_F(SpriteTest, FlipsMirrorThePicture) {
    auto* sprite = engine::Sprite::create(quadrants(40, 20));
    sprite->setPosition(200, 300);
    scene()->addChild(sprite);
    sprite->setFlippedX(true);
    // This point is in the top left quarter, which is red until the flip brings green there. The
    // sprite keeps its place and only its contents are mirrored.
    EXPECT_EQ(pixel(190, 305), kGreen);
    EXPECT_EQ(pixel(210, 295), kBlue);
    sprite->setFlippedY(true);
    // Both flips now hold together, so the top left shows what was at the bottom right.
    EXPECT_EQ(pixel(190, 305), kWhite);
    EXPECT_EQ(pixel(210, 305), kBlue);
}

TEST_F(SpriteTest, OpacityAndBlendingMixWithWhatLiesBeneath) {
    // Added first so that it lies beneath everything else and gives the blends a known colour to
    // mix with.
    scene()->addChild(engine::LayerColor::create(Color4B(0, 0, 200, 255)));
    auto* parent = engine::Node::create();
    scene()->addChild(parent);
    auto* faded = engine::Sprite::create(solid("red.png", kRed));
    faded->setPosition(100, 100);
    faded->setOpacity(128);
    scene()->addChild(faded);
    auto* glowing = engine::Sprite::create(solid("red2.png", kRed));
    glowing->setPosition(200, 100);
    glowing->setBlendMode(engine::BlendMode::Additive);
    scene()->addChild(glowing);
    auto* child = engine::Sprite::create(solid("red3.png", kRed));
    child->setPosition(300, 100);
    parent->addChild(child);
    // With cascading on, the parent's opacity reaches the child, whose own opacity is left alone.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(0);

    // The red keeps 128/255 of its strength and the background 127/255, so blue 200 becomes about
    // 100. The comparison is a near one to allow for rounding.
    EXPECT_TRUE(nearColor(pixel(100, 100), Color4B(128, 0, 100, 255)));
    // Additive blending leaves the background's blue whole and adds red on top of it.
    EXPECT_EQ(pixel(200, 100), Color4B(255, 0, 200, 255));
    EXPECT_EQ(pixel(300, 100), Color4B(0, 0, 200, 255));  // faded out through its parent
    parent->setOpacity(64);
    // At 64 the background keeps 191/255 of its blue, about 150.
    EXPECT_TRUE(nearColor(pixel(300, 100), Color4B(64, 0, 150, 255)));
}

TEST_F(SpriteTest, SheetFrameThatWasTurnedAndTrimmedDrawsAsTheOriginal) {
    // A 10 × 20 picture, trimmed out of 12 × 22, offset one right and one down, stored turned a
    // quarter clockwise on the page: page (x, y) holds picture (y, 19 − x).
    writePicture("sheet.png", 32, 16, [](int x, int y) {
        // Turned, the picture takes 20 columns and 10 rows of the page. The rest is transparent,
        // so sampling outside the frame shows as missing colour.
        if (x >= 20 || y >= 10) {
            return Color4B(0, 0, 0, 0);
        }
        // Page (19, 0) holds picture (0, 0), so the red top left corner sits at the top right on
        // the page. Page (0, 0) holds picture (0, 19), the blue bottom left.
        return quadrant(y, 19 - x, 10, 20);
    });
    // The frame's size is given upright, 10 × 20, although it takes 20 × 10 on the page. The
    // offset's y points up, so -1 means one pixel down.
    std::string plist = writeText("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>gem.png</key><dict>
      <key>frame</key><string>{{0,0},{10,20}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{12,22}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict></plist>)");
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist));
    auto* sprite = engine::Sprite::createWithSpriteFrameName("gem.png");
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);

    // Layout goes by the untrimmed size, so trimming a picture doesn't shift what is placed by it.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(12, 22));
    // The trimmed picture spans x 96..106 and y 89..109 around the untrimmed centre.
    struct Case {
        float x, y;
        Color4B color;
    } cases[] = {{97, 108, kRed},   {105, 108, kGreen}, {97, 90, kBlue},   {105, 90, kWhite},
                 {95, 100, kBlack}, {107, 100, kBlack}, {100, 110, kBlack}};
    for (const auto& c : cases) {
        EXPECT_EQ(pixel(c.x, c.y), c.color) << "at " << c.x << ", " << c.y;
    }
}

TEST_F(SpriteTest, MissingOrBrokenPictureGivesAnEmptySpriteAndOneLogLine) {
    std::string broken = writeText("broken.png", "not a picture at all");
    for (const std::string& name : {std::string("nowhere/missing.png"), broken}) {
        // Opened before the sprite is created, and anew for each name, so the count covers this
        // one sprite's creation and drawing.
        engine::LogCapture capture;
        auto* sprite = engine::Sprite::create(name);
        // A failed load still gives a sprite, so callers can position and add it without checking.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_TRUE(sprite->getContentSize().isEmpty());
        scene()->addChild(sprite);
        // Drawing the empty sprite must neither fail nor log the name a second time.
        draw();
        EXPECT_EQ(capture.count(name), 1) << name;
    }
    engine::LogCapture capture;
    // An unknown frame name ends the same way as a missing file: a sprite without a texture and a
    // single line in the log.
    auto* unknown = engine::Sprite::createWithSpriteFrameName("no-such-frame.png");
    EXPECT_EQ(unknown->getTexture(), nullptr);
    EXPECT_EQ(capture.count("no-such-frame.png"), 1);
}

}  // namespace
