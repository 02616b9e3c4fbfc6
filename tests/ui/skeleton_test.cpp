#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Skeleton.h"
#include "engine/scene/SkeletonAtlas.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/UiFiles.h"

namespace {

using engine::Skeleton;
using engine::Vec2;

// An arm turned a quarter up from the root, a hand 20 along it. The animation swings the arm
// back down over a second, jumps the root (stepped), grows the hand and fades the hand's slot.
const char* const kSkeleton = R"({
  "skeleton": {"width": 64, "height": 64},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 20, "scaleX": 1, "scaleY": 1}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "fist", "color": "ff8000ff"},
    {"name": "ghost", "bone": "root", "attachment": "missing"}
  ],
  "attachments": {
    "body": {"body": {"region": "body", "width": 32, "height": 16}},
    "hand": {"fist": {"region": "fist", "x": 4, "width": 8, "height": 8}},
    "ghost": {"missing": {"region": "not-in-atlas", "width": 8, "height": 8}}
  },
  "animations": {
    "animation": {
      "bones": {
        "arm": {"rotate": [{"time": 1, "angle": -90}, {"time": 0, "angle": 0}]},
        "root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                               {"time": 0.5, "x": 5, "y": 0}]},
        "hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}
      },
      "slots": {"hand": {"color": [{"time": 0, "color": "ffffffff"},
                                   {"time": 1, "color": "ffffff00"}]}}
    },
    "still": {}
  }
})";

const char* const kAtlas = R"(parts.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 30, 14
  orig: 32, 16
  offset: 1, 1
  index: -1
fist
  rotate: true
  xy: 40, 0
  size: 8, 6
  orig: 8, 6
  offset: 0, 0
  index: -1

more.png
size: 16,16
spare
  xy: 0, 0
  size: 4, 4
)";

class SkeletonTest : public tessaro::testing::EngineTest {
  protected:
    Skeleton* load(const std::string& json = kSkeleton, const std::string& atlas = kAtlas) {
        files.writePicture("ani/parts.png", 64, 32);
        files.writePicture("ani/more.png", 16, 16);
        auto* skeleton =
            Skeleton::create(files.write("ani/s.json", json), files.write("ani/s.atlas", atlas));
        scene()->addChild(skeleton);
        return skeleton;
    }

    tessaro::testing::UiFiles files;
};

void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

TEST_F(SkeletonTest, AtlasReadsPagesAndRegions) {
    std::string error;
    auto atlas = engine::SkeletonAtlas::parse(kAtlas, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[1].name, "more.png");
    const auto* body = atlas->findRegion("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->original, engine::Size(32, 16));
    EXPECT_EQ(body->offset, Vec2(1, 1));
    EXPECT_TRUE(atlas->findRegion("fist")->rotated);
    const auto* spare = atlas->findRegion("spare");
    EXPECT_EQ(spare->page, 1);
    EXPECT_EQ(spare->original, engine::Size(4, 4));  // no orig line: the size itself
}

TEST_F(SkeletonTest, SetupPoseComposesBonesFromTheRoot) {
    auto* skeleton = load();
    ASSERT_TRUE(skeleton->isLoaded());
    // One sprite per slot, the slot with no atlas region hidden.
    EXPECT_EQ(skeleton->getChildrenCount(), 3u);
    EXPECT_FALSE(skeleton->getSlotSprite("ghost")->isVisible());
    // The arm points up, so the hand sits 20 above the arm's root.
    expectNear(skeleton->getBoneWorldPosition("arm"), Vec2(10, 0), "arm");
    expectNear(skeleton->getBoneWorldPosition("hand"), Vec2(10, 20), "hand");

    // The fist is 4 further along the hand's bone, drawn at its 8 x 8, from a region turned in
    // the atlas; its slot colour tints it.
    engine::Sprite* fist = skeleton->getSlotSprite("hand");
    ASSERT_TRUE(fist->isVisible());
    EXPECT_TRUE(fist->isTextureRectRotated());
    expectNear(fist->getPosition(), Vec2(10, 24), "fist");
    engine::Rect box = fist->getBoundingBox();
    EXPECT_NEAR(box.size.width, 8, 0.01);
    EXPECT_NEAR(box.size.height, 8, 0.01);
    EXPECT_EQ(fist->getColor(), engine::Color3B(255, 128, 0));
}

TEST_F(SkeletonTest, AnimationKeysMoveBonesAndSlotsOverTime) {
    auto* skeleton = load();
    ASSERT_TRUE(skeleton->setAnimation(0, "animation", false));
    struct Case {
        float until;  // seconds of play so far
        Vec2 hand;
        float handScale;
        std::uint8_t opacity;
    };
    // The root holds still until its stepped key at 0.5, then jumps 5 right.
    const Case cases[] = {
        {0.25f, Vec2(10 + 20 * 0.38268f, 20 * 0.92388f), 1.5f, 191},
        {0.75f, Vec2(15 + 20 * 0.92388f, 20 * 0.38268f), 2.5f, 64},
        {1.5f, Vec2(15 + 20, 0), 3, 0},  // not looping: the last pose holds
    };
    float played = 0;
    for (const Case& c : cases) {
        advance(c.until - played);
        played = c.until;
        expectNear(skeleton->getBoneWorldPosition("hand"), c.hand, "hand");
        engine::Sprite* fist = skeleton->getSlotSprite("hand");
        // The fist's offset of 4 along the bone grows with the hand's scale.
        Vec2 along = (fist->getPosition() - skeleton->getBoneWorldPosition("hand"));
        EXPECT_NEAR(along.length(), 4 * c.handScale, 0.05) << c.until;
        EXPECT_NEAR(fist->getOpacity(), c.opacity, 2) << c.until;
    }
}

TEST_F(SkeletonTest, LoopingWrapsAndTimeScaleSlowsPlay) {
    auto* skeleton = load();
    skeleton->setTimeScale(0.5f);
    ASSERT_TRUE(skeleton->setAnimation(1, "animation", true));
    advance(2.5f);  // 1.25 s of animation: a quarter into the second round
    expectNear(skeleton->getBoneWorldPosition("hand"), Vec2(10 + 20 * 0.38268f, 20 * 0.92388f),
               "hand");
    skeleton->clearTracks();
    expectNear(skeleton->getBoneWorldPosition("hand"), Vec2(10, 20), "setup again");
}

// At 30 poses a second a skeleton stepped at 60 shows the pose of every second frame's moment
// and holds it through the next.
TEST_F(SkeletonTest, APoseRateHoldsEachPoseOfItsMomentForTheFramesBetween) {
    auto* paced = load();
    auto* full = load();
    paced->setPoseRate(30);
    ASSERT_TRUE(paced->setAnimation(0, "animation", false));
    ASSERT_TRUE(full->setAnimation(0, "animation", false));
    engine::Vec2 held = full->getBoneWorldPosition("hand");
    for (int frame = 1; frame <= 12; ++frame) {
        frames(1);
        if (frame % 2 == 0) {
            held = full->getBoneWorldPosition("hand");
        }
        expectNear(paced->getBoneWorldPosition("hand"), held, "paced hand");
    }
}

TEST_F(SkeletonTest, UnknownAnimationIsRefusedAndLogged) {
    auto* skeleton = load();
    engine::LogCapture capture;
    EXPECT_FALSE(skeleton->setAnimation(0, "dance", true));
    EXPECT_TRUE(capture.contains("dance"));
    EXPECT_TRUE(skeleton->setAnimation(0, "still", true));  // no keys: the setup pose
    advance(0.5f);
    expectNear(skeleton->getBoneWorldPosition("hand"), Vec2(10, 20), "hand");
}

TEST_F(SkeletonTest, BrokenFilesLeaveAnEmptyNodeAndALogLine) {
    struct Case {
        const char* what;
        std::string json;
        std::string atlas;
        const char* logged;
    };
    std::string good = kSkeleton;
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const Case cases[] = {
        {"not json", "{\"bones\": [", kAtlas, "s.json"},
        {"no bones", "{\"bones\": []}", kAtlas, "bones"},
        {"unknown parent", replaced("\"parent\": \"root\"", "\"parent\": \"leg\""), kAtlas, "leg"},
        {"slot on no bone", replaced("\"bone\": \"hand\"", "\"bone\": \"foot\""), kAtlas, "foot"},
        {"bad colour", replaced("ff8000ff", "orange"), kAtlas, "orange"},
        {"text for a number", replaced("\"x\": 20", "\"x\": \"20\""), kAtlas, "\"x\""},
        {"unknown curve", replaced("\"stepped\"", "\"bezier\""), kAtlas, "bezier"},
        {"negative key time", replaced("\"time\": 0.5", "\"time\": -1"), kAtlas, "below 0"},
        {"bad atlas size", good, "parts.png\nsize: 64,wide\n", "s.atlas"},
        {"region before page", good, "\n\n  xy: 1, 2\n", "s.atlas"},
        {"empty atlas", good, "", "s.atlas"},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        auto* skeleton = load(c.json, c.atlas);
        EXPECT_FALSE(skeleton->isLoaded()) << c.what;
        EXPECT_EQ(skeleton->getChildrenCount(), 0u) << c.what;
        EXPECT_TRUE(capture.contains(c.logged)) << c.what;
        EXPECT_FALSE(skeleton->setAnimation(0, "animation", true)) << c.what;
        advance(0.1f);
        skeleton->removeFromParent();
    }
}

}  // namespace
