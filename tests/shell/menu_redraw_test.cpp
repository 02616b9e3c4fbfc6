// The menus on the software window path: home and the mode choice, animating, show exactly what
// the offscreen back end draws, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/platform/UserDefault.h"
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
    EXPECT_LE(tessaro::testing::surfaceWindow().changedFrames() - changedBefore, 600u);
    // The character is about 110 × 140 pixels; the shelf's opaque rows in front of it are left.
    EXPECT_GT(mostPixels, 0);
    EXPECT_LE(mostPixels, 150 * 140);
    EXPECT_EQ(pixelsUnlikeOffscreen(), 0);
    EXPECT_TRUE(showsAPicture());
}

}  // namespace
