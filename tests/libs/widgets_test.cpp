/*
 * Creates the small widgets of the game library and checks the state that can be read back from
 * them: digit positions, loader reports, scroll offsets, blurred pixels and ripple displacement.
 * The fixtures build on WidgetTest, whose helpers supply pictures, frames and touches. Widgets
 * that change over time are given frames or seconds before their state is compared, while the
 * others are checked right after a setter. The loader fixture also records each report as a pair
 * of kind and value, so the order of reports can be tested.
 */
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/BlurSprite.h"
#include "game/libs/RippleSprite.h"
#include "game/libs/WLoadding.h"
#include "game/libs/WNameFormat.h"
#include "game/libs/WNumberSprite.h"
#include "game/libs/WParallax.h"
#include "game/libs/WScale9Sprite.h"
#include "tests/libs/WidgetTest.h"

namespace {

using engine::Vec2;
using tessaro::testing::WidgetTest;

// A pattern with no conversion, two of them, a string, a length modifier or a lone percent at its
// end gives an empty string. A doubled percent is plain text and does not count: "100%%_%d"
// becomes "100%_7".
TEST(NameFormat, FillsExactlyOneIntegerAndRefusesAnythingElse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"num_%d.png", "num_7.png"},
        {"fx_%02d.png", "fx_07.png"},
        {"%i", "7"},
        {"100%%_%d", "100%_7"},
        {"num.png", ""},
        {"%s.png", ""},
        {"%d_%d.png", ""},
        {"%ld", ""},
        {"end%", ""},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(WNameFormat::fill(pattern, 7), expected) << pattern;
    }
}

class NumberSpriteTest : public WidgetTest {
  protected:
    // Digit d is 10 + 2d wide and 30 - d high; only 0 to 5 exist.
    void SetUp() override {
        WidgetTest::SetUp();
        for (int d = 0; d <= 5; ++d) {
            picture("numtest_" + std::to_string(d) + ".png", 10 + 2 * d, 30 - d);
        }
    }
    // Returns the x positions in child order, which for these digits runs from left to right.
    static std::vector<float> centres(const WNumberSprite& number) {
        std::vector<float> xs;
        for (engine::Node* child : number.getChildren()) {
            xs.push_back(child->getPositionX());
        }
        return xs;
    }
};

TEST_F(NumberSpriteTest, DigitsSitSideBySideAroundTheCentre) {
    WNumberSprite* number = WNumberSprite::create("numtest_%d.png", 105);
    // Widths 12, 10, 20: 42 in all.
    EXPECT_EQ(number->getContentSize(), engine::Size(42, 30));
    // The row spans -21 to 21: the 1 fills -21 to -9 with its centre at -15, the 0 fills -9 to 1
    // around -4, and the 5 fills 1 to 21 around 11. The height of 30 is that of the tallest digit,
    // the 0.
    EXPECT_EQ(centres(*number), (std::vector<float>{-15, -4, 11}));

    number->setNumber(3);
    EXPECT_EQ(centres(*number), (std::vector<float>{0}));
    EXPECT_EQ(number->getContentSize(), engine::Size(16, 27));
}

TEST_F(NumberSpriteTest, ColourAndVisibilityReachEveryDigit) {
    WNumberSprite* number = WNumberSprite::create("numtest_%d.png", 42);
    number->setColor(engine::Color3B(255, 0, 0));
    number->setVisible(false);
    // Going from two digits to three needs at least one digit that did not exist when colour and
    // visibility were set, so the loop below also covers late additions.
    number->setNumber(543);
    ASSERT_EQ(number->getChildrenCount(), 3u);
    for (engine::Node* digit : number->getChildren()) {
        EXPECT_EQ(digit->getColor(), engine::Color3B(255, 0, 0));
        EXPECT_FALSE(digit->isVisible());
    }
}

TEST_F(NumberSpriteTest, LoadingStopsAtTheFirstMissingDigit) {
    WNumberSprite* number = WNumberSprite::create("numtest_%d.png", 59);
    // The count follows the number, not the pictures: the 9 still gets its child, which merely has
    // no texture.
    ASSERT_EQ(number->getChildrenCount(), 2u);
    auto* five = static_cast<engine::Sprite*>(number->getChildren()[0]);
    auto* nine = static_cast<engine::Sprite*>(number->getChildren()[1]);
    EXPECT_NE(five->getTexture(), nullptr);
    EXPECT_EQ(nine->getTexture(), nullptr);
}

class LoaddingTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        loader = WLoadding::create();
        loader->setCallback([this](int kind, float value) { reports.emplace_back(kind, value); });
    }
    // The frame limit turns a loader that never finishes into a failed expectation instead of a
    // test that hangs.
    void runUntilDone(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && loader->isRunning(); ++i) {
            frames(1);
        }
    }

    engine::RefPtr<WLoadding> loader;
    std::vector<std::pair<int, float>> reports;
};

TEST_F(LoaddingTest, RunsOneTaskAFrameAndReachesAHundred) {
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i) {
        // The number is captured by value because i changes with each pass, while the list is
        // captured by reference to collect the results.
        loader->push_back([&ran, i] { ran.push_back(i); });
    }
    loader->push_back(picture("loader_pic.png", 8, 8));
    loader->start();
    frames(2);
    // Two frames have passed but one task has run, so one of those frames went by without a task.
    EXPECT_EQ(ran.size(), 1u) << "one task per frame";
    runUntilDone();

    EXPECT_FALSE(loader->isRunning());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("loader_pic.png"),
              nullptr);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(WLoadding::kDone, 100.0f));
    float last = -1;
    // The last report is the "done" one, so the loop stops just before it. Starting from -1 lets a
    // first progress of 0 pass.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, WLoadding::kProgress);
        EXPECT_GE(reports[i].second, last);
        last = reports[i].second;
    }
    EXPECT_GT(last, 99.0f);
}

// A task that queues more work (a table that names the pictures to load) grows the total: the
// bar never passes 100 and "done" still comes, once, after everything ran.
TEST_F(LoaddingTest, WorkQueuedByATaskCountsTowardsTheTotal) {
    int ran = 0;
    // Two tasks are queued up front and this one adds three, hence the five runs expected below.
    // It calls push_back while the loader is in the middle of running it.
    loader->push_back([this, &ran] {
        ++ran;
        for (int i = 0; i < 3; ++i) {
            loader->push_back([&ran] { ++ran; });
        }
    });
    loader->push_back([&ran] { ++ran; });
    loader->start();
    runUntilDone();
    EXPECT_FALSE(loader->isRunning());
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(loader->getDone(), loader->getTotal());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(WLoadding::kDone, 100.0f));
    float last = -1;
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, WLoadding::kProgress);
        EXPECT_LE(reports[i].second, 100.0f);
        EXPECT_GE(reports[i].second, last) << "the bar never runs back";
        last = reports[i].second;
    }
}

TEST_F(LoaddingTest, AnEmptyQueueIsDoneAtOnce) {
    // No frame is run here: start itself has to send the single report.
    loader->start();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(WLoadding::kDone, 100.0f));
    EXPECT_FALSE(loader->isRunning());
}

TEST_F(LoaddingTest, UnderExternalControlATaskRunsOnlyWhenAllowed) {
    int ran = 0;
    loader->push_back([&ran] { ++ran; });
    loader->push_back([&ran] { ++ran; });
    loader->setStepMode(true);
    loader->setExternalControl(true);
    loader->start();
    // Ten frames without a step must run nothing, and ten more after the first step must run just
    // one task, so permissions do not pile up with time.
    frames(10);
    EXPECT_EQ(ran, 0);
    loader->step();
    frames(10);
    EXPECT_EQ(ran, 1);
    loader->step();
    runUntilDone();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(reports.back(), std::make_pair(WLoadding::kDone, 100.0f));
}

TEST_F(LoaddingTest, ALoaderKeepsRunningAfterItsMakerLetsGo) {
    int ran = 0;
    loader->push_back([&ran] { ++ran; });
    loader->start();
    // This pointer is only compared with null and never followed, because the fixture gives up its
    // hold on the next line. The loop ends through ran or the frame limit.
    WLoadding* running = loader.get();
    loader.reset();
    for (int i = 0; i < 600 && running && ran == 0; ++i) {
        frames(1);
    }
    // The task has run by now, but the "done" report may need further frames. They are run here,
    // while the fixture that the callback writes to still exists.
    frames(120);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(reports.back(), std::make_pair(WLoadding::kDone, 100.0f));
}

class ParallaxTest : public WidgetTest {};

TEST_F(ParallaxTest, APictureThatLeavesIsPlacedBehindTheLast) {
    const std::string strip = picture("parallax.png", 100, 50);
    WParallax* parallax = WParallax::create();
    parallax->setContentSize(engine::Size(100, 50));
    parallax->addBackground(engine::Sprite::create(strip));
    parallax->addBackground(engine::Sprite::create(strip));
    parallax->setSpeed(30);
    scene()->addChild(parallax);
    auto xs = [parallax] {
        return std::vector<float>{parallax->getChildren()[0]->getPositionX(),
                                  parallax->getChildren()[1]->getPositionX()};
    };
    ASSERT_EQ(xs(), (std::vector<float>{0, 100}));

    frames(4);  // 120 to the left: the first has gone off by 20
    // The second picture moved from 100 to -20. The first would be at -120, wholly out of view, so
    // it is placed one width behind the second: -20 + 100 = 80.
    EXPECT_EQ(xs(), (std::vector<float>{80, -20}));
    EXPECT_EQ(parallax->getDistance(), 120);

    // A hidden widget does not scroll, so the positions stay as they were.
    parallax->setVisible(false);
    frames(2);
    EXPECT_EQ(xs(), (std::vector<float>{80, -20}));

    // Changing the direction starts the distance count again from 0.
    parallax->setDirection(WParallax::kRight);
    EXPECT_EQ(parallax->getDistance(), 0);
}

class EffectWidgetTest : public WidgetTest {};

TEST_F(EffectWidgetTest, ANineSlicePanelTakesTheCachedFrameOrStaysEmpty) {
    WScale9Sprite* panel = WScale9Sprite::create(picture("panel9.png", 30, 24));
    ASSERT_NE(panel->getSpriteFrame(), nullptr);
    EXPECT_EQ(panel->getPreferredSize(), engine::Size(30, 24));
    // A missing picture still yields a widget, which is why the result can be followed without a
    // null check; only its frame is null.
    EXPECT_EQ(WScale9Sprite::create("missing_panel.png")->getSpriteFrame(), nullptr);
}

// A black picture with one white pixel in the middle.
std::string dotPicture(const std::string& dir, const std::string& name) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 9, 9, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
    // In a 9 by 9 picture the pixel at (4, 4) has four black pixels on each side, which leaves
    // room for the blur to end before the edge.
    SDL_Rect dot{4, 4, 1, 1};
    SDL_FillRect(surface, &dot, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    IMG_SavePNG(surface, (dir + name).c_str());
    SDL_FreeSurface(surface);
    // Cached file lookups are dropped after the file is written, so that an earlier miss under the
    // same name cannot hide it.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    return name;
}

// Expects four bytes per pixel with red first. Rows are stepped by pitch rather than by width
// times four, since a surface may pad its rows.
Uint8 redAt(const engine::Texture2D& texture, int x, int y) {
    const SDL_Surface* s = texture.getSurface();
    return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4];
}

TEST_F(EffectWidgetTest, ABlurSpreadsAPointAndARadiusOfZeroShowsThePlainPicture) {
    BlurSprite* blur = BlurSprite::create(dotPicture(pictureDir(), "blur_dot.png"));
    engine::Texture2D* plain = blur->getTexture();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(blur->getResolution(), engine::Size(9, 9));
    EXPECT_EQ(blur->getBlurSampleNum(), 7);

    blur->setBlurRadius(2);
    engine::Texture2D* blurred = blur->getTexture();
    // The blurred picture is a texture of its own and the plain one is kept, as the same pointer
    // comes back further down.
    ASSERT_NE(blurred, plain);
    EXPECT_LT(redAt(*blurred, 4, 4), 255);
    EXPECT_GT(redAt(*blurred, 4, 4), redAt(*blurred, 5, 4));
    EXPECT_GT(redAt(*blurred, 5, 5), 0);
    // The corner is four pixels from the dot along both axes, outside the radius of 2.
    EXPECT_EQ(redAt(*blurred, 0, 0), 0) << "beyond the radius nothing spreads";
    EXPECT_EQ(redAt(*blurred, 3, 4), redAt(*blurred, 5, 4)) << "the blur is symmetric";

    blur->setBlurSampleNum(1);
    EXPECT_EQ(blur->getTexture(), plain);
    // Several samples are restored first, so that the return to the plain texture now depends on
    // the radius alone.
    blur->setBlurSampleNum(4);
    blur->setBlurRadius(0);
    EXPECT_EQ(blur->getTexture(), plain);
}

TEST_F(EffectWidgetTest, ATouchStartsARippleThatSpreadsAndFades) {
    RippleSprite* ripple = RippleSprite::create(picture("ripple.png", 200, 200));
    ripple->setPosition(Vec2(240, 400));
    scene()->addChild(ripple);

    downAt(Vec2(240, 400));  // the picture's centre, (100, 100) in its own space
    upAt(Vec2(240, 400));
    ASSERT_EQ(ripple->getRippleCount(), 1u);
    advance(0.25f);
    // The ring has spread about 40 points: it pushes the picture there, not at the centre.
    float ring = RippleSprite::kRingSpeed * 0.25f;
    // The point is taken half a ring width behind the ring's front, inside the band that moves.
    // The point checked next is 90 from the centre, still ahead of the front, and must not move at
    // all.
    Vec2 onRing = ripple->displacementAt(Vec2(100 + ring - RippleSprite::kRingWidth / 2, 100));
    EXPECT_GT(std::abs(onRing.x), 0.1f);
    EXPECT_EQ(ripple->displacementAt(Vec2(100, 190)), Vec2());

    // A whole lifetime on top of the quarter second already spent takes the ripple past its end.
    advance(RippleSprite::kLifetime);
    EXPECT_EQ(ripple->getRippleCount(), 0u);
}

}  // namespace
