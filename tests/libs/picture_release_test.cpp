// Large pictures a screen left behind are freed at the next change of screen; what is still
// shown, pooled or animated keeps its picture, and a freed one loads again when asked for.
#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WSupport.h"
#include "tests/libs/WidgetTest.h"

namespace {

class PictureReleaseTest : public tessaro::testing::WidgetTest {
  protected:
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // A picture of at least a megabyte decoded (512 × 512 × 4 bytes), loaded as screens load.
    std::string large(const std::string& name) {
        picture(name, 512, 512);
        EXPECT_TRUE(WSupport::checkTextureCache(name, true));
        return name;
    }
};

TEST_F(PictureReleaseTest, OnlyLargePicturesNothingUsesAreFreed) {
    const std::string background = large("release_bg_left.png");
    const std::string shown = large("release_bg_shown.png");
    const std::string animated = large("release_glow_0.png");
    const std::string small = picture("release_icon.png", 64, 64);
    ASSERT_TRUE(WSupport::checkTextureCache(small, true));
    scene()->addChild(engine::Sprite::createWithSpriteFrameName(shown));
    engine::RefPtr<engine::Animate> glow(
        WSupport::createAnimateFrom("release_glow_%d.png", 0, 0, 0.1f, true));
    frames(1);

    WSupport::releaseLargeUnusedPictures();
    EXPECT_EQ(frame(background), nullptr);
    EXPECT_NE(frame(shown), nullptr);
    EXPECT_NE(frame(animated), nullptr);
    EXPECT_NE(frame(small), nullptr);  // small pictures stay loaded for the next screen

    // A screen that shows the freed picture again gets it back.
    EXPECT_TRUE(WSupport::checkTextureCache(background, true));
    ASSERT_NE(frame(background), nullptr);
    EXPECT_EQ(frame(background)->getTexture()->getPixelsWide(), 512);
}

}  // namespace
