// The menus on the software window path: home and the mode choice, animating, show exactly what
// the offscreen back end draws, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Skeleton.h"
#include "game/play/ChooseScene.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ButtonFinder.h"
#include "game/shell/startup/GameApplication.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SurfaceWindowCheck.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::pixelsUnlikeOffscreen;

// Whether the window shows a picture at all (and not a black frame both back ends agree on).
bool showsAPicture() {
    const SDL_Surface* frame = tessaro::testing::surfaceWindow().shownFrame();
    long lit = 0;
    for (int y = 0; y < frame->h; y += 7) {
        const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        for (int x = 0; x < frame->w; x += 7) {
            lit += (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) > 40 ? 1 : 0;
        }
    }
    return lit > (frame->w / 7) * (frame->h / 7) / 2;
}

// The first skeleton under `node`, depth first.
engine::Skeleton* findSkeleton(engine::Node* node) {
    if (auto* skeleton = dynamic_cast<engine::Skeleton*>(node)) {
        return skeleton;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Skeleton* found = findSkeleton(child)) {
            return found;
        }
    }
    return nullptr;
}

// The corners of every part the skeleton shows, in window pixels.
std::vector<engine::Vec2> cornersOf(const engine::Skeleton& skeleton) {
    const engine::Director& director = *engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize(), design = director.getDesignResolutionSize();
    const float pixels = std::min(frame.width / design.width, frame.height / design.height);
    std::vector<engine::Vec2> corners;
    for (engine::Node* part : skeleton.getChildren()) {
        const engine::Size size = part->getContentSize();
        for (const engine::Vec2& corner :
             {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
              engine::Vec2(size.width, size.height)}) {
            corners.push_back(part->convertToWorldSpace(corner) * pixels);
        }
    }
    return corners;
}

float farthestMove(const std::vector<engine::Vec2>& from, const std::vector<engine::Vec2>& to) {
    float farthest = 0;
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        farthest = std::max(farthest, (to[i] - from[i]).length());
    }
    return farthest;
}

class MenuRedrawTest : public tessaro::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("TESSARO_DATA_DIR", _data.path().c_str(), 1);
        ChooseScene::resetAutoShow();
        tessaro::testing::useSurfaceWindow();
    }
    void TearDown() override {
        BaseScene::destroyInstance();
        engine::UserDefault::setInstance(nullptr);
        unsetenv("TESSARO_DATA_DIR");
        director().setRenderer(nullptr);
        EngineTest::TearDown();
    }

    TempDir _data;
    GameApplication _game{{.quit = [] {}}};
};

TEST_F(MenuRedrawTest, HomeAndTheModeChoiceShowWhatAWholeFrameDraws) {
    ASSERT_TRUE(_game.applicationDidFinishLaunching());
    advance(4.5f);  // the loading screen, the fade and home's entrance under way
    ASSERT_EQ(BaseScene::getInstance()->getCurrentType(), SCENE_TYPE_HOME);
    for (int checkpoint = 0; checkpoint < 3; ++checkpoint) {
        frames(23);  // the character sways, buttons slide in
        EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "home, checkpoint " << checkpoint;
        EXPECT_TRUE(showsAPicture());
    }
    auto buttons = ButtonFinder::pressable("button/btn_play.png");
    ASSERT_EQ(buttons.size(), 1u);
    tap(ButtonFinder::centreOf(buttons[0]) * (1 / kDeviceToDesign));
    for (int checkpoint = 0; checkpoint < 3; ++checkpoint) {
        frames(29);  // the fade out, the change, the choice's entrance
        EXPECT_EQ(pixelsUnlikeOffscreen(), 0) << "mode choice, checkpoint " << checkpoint;
    }
    EXPECT_EQ(BaseScene::getInstance()->getCurrentType(), SCENE_TYPE_CHOOSE);
}

// Home at rest: only the swaying character changes, so each frame repaints its square and
// nothing else (not the shelf in front of it, not the background), and after ten seconds the
// window still shows what a whole frame draws.
TEST_F(MenuRedrawTest, HomeAtRestRepaintsOnlyTheCharactersSquare) {
    ASSERT_TRUE(_game.applicationDidFinishLaunching());
    advance(4.5f);
    ASSERT_EQ(BaseScene::getInstance()->getCurrentType(), SCENE_TYPE_HOME);
    frames(120);  // the entrance over, the layers above and below the character at rest
    const auto changedBefore = tessaro::testing::surfaceWindow().changedFrames();
    long long mostPixels = 0;
    for (int frame = 0; frame < 600; ++frame) {
        frames(1);
        long long pixels = 0;
        for (const engine::PixelRect& r : tessaro::testing::surfaceWindow().lastChange()) {
            pixels += static_cast<long long>(r.w) * r.h;
        }
        mostPixels = std::max(mostPixels, pixels);
    }
    // The character takes a new pose every other frame.
    EXPECT_LE(tessaro::testing::surfaceWindow().changedFrames() - changedBefore, 300u);
    // The character is about 110 × 140 pixels; the shelf's opaque rows in front of it are left.
    EXPECT_GT(mostPixels, 0);
    EXPECT_LE(mostPixels, 150 * 140);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0);
    EXPECT_TRUE(showsAPicture());
}

// The character is posed 30 times a second because its breathing is slow: over a whole loop no
// corner of any of its parts moves much more than a pixel from one pose to the next (in an
// 800-pixel-wide window, about half a pixel a frame at full rate). A livelier animation would
// need every frame again.
TEST_F(MenuRedrawTest, HomeCharacterMovesAboutAPixelFromPoseToPose) {
    ASSERT_TRUE(_game.applicationDidFinishLaunching());
    advance(4.5f);
    ASSERT_EQ(BaseScene::getInstance()->getCurrentType(), SCENE_TYPE_HOME);
    engine::Skeleton* character = findSkeleton(director().getRunningScene());
    ASSERT_NE(character, nullptr);
    std::vector<engine::Vec2> last = cornersOf(*character);
    float farthest = 0;
    int poses = 0;
    for (int frame = 0; frame < 180; ++frame) {  // a whole loop: 2 s at three quarters' speed
        frames(1);
        std::vector<engine::Vec2> now = cornersOf(*character);
        const float moved = farthestMove(last, now);
        poses += moved > 0 ? 1 : 0;
        farthest = std::max(farthest, moved);
        last = std::move(now);
    }
    EXPECT_EQ(poses, 90);
    EXPECT_GT(farthest, 0.05f);
    EXPECT_LT(farthest, 1.25f);
}

}  // namespace
