// The root scene and the dialog host through the real engine: covered screen changes with input
// off, the music kept between menu screens, the back key, dialogs over the dim.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WDesign.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/startup/AssetSearchPaths.h"
#include "tests/support/EngineTest.h"

namespace {

using tessaro::testing::EngineTest;

// A screen that counts what reaches it.
class CountingScreen : public WScene {
  public:
    static CountingScreen* create() { return engine::makeAutoreleased<CountingScreen>(); }
    bool init() override {
        // A full-screen touch area, as a screen's buttons would be.
        setOnTouchBegan([this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        });
        registerTouch(true);
        return true;
    }
    void onKeyBack() override { ++backs; }
    int touches = 0;
    int backs = 0;
};

class ShellCoreTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(assetSearchPaths());
        WDesign::setDesignSize(engine::Size(480, 480 * 16.0f / 9.0f));
        WDesign::setDeviceSize(engine::Size(800, 800 * 16.0f / 9.0f));
        built.fill(0);
        for (int type = 0; type < kSceneTypeCount; ++type) {
            BaseScene::registerScreen(static_cast<SceneType>(type),
                                      {.create =
                                           [this, type] {
                                               ++built[static_cast<std::size_t>(type)];
                                               return CountingScreen::create();
                                           },
                                       .updateRewardCount = [this](WScene*) { ++rewardUpdates; }});
        }
        TopLayer::registerDialog(TopLayer::Dialog::Setting, [](std::function<void()> close) {
            // The test holds the close callback the dialog's close control would call.
            closeSetting = std::move(close);
            return engine::Node::create();
        });
        scene()->addChild(BaseScene::getInstance());
    }
    void TearDown() override {
        BaseScene::destroyInstance();
        TopLayer::registerDialog(TopLayer::Dialog::Setting, {});
        closeSetting = nullptr;
        EngineTest::TearDown();
    }

    BaseScene& root() { return *BaseScene::getInstance(); }
    CountingScreen& screen() { return *static_cast<CountingScreen*>(root().getCurrentScreen()); }
    bool inputOn() { return director().getEventDispatcher()->isEnabled(); }
    std::uint8_t fade() { return root().getFadeLayer()->getOpacity(); }
    void backKey() {
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, true);
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, false);
        frames(1);
    }

    std::array<int, kSceneTypeCount> built{};
    int rewardUpdates = 0;
    static inline std::function<void()> closeSetting;
};

TEST_F(ShellCoreTest, TheFirstScreenShowsAtOnceAndLaterOnesUnderTheFade) {
    EXPECT_EQ(root().getTag(), BaseScene::kTag);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SPLASH);
    EXPECT_EQ(root().getCurrentScreen()->getLocalZOrder(), 999);
    EXPECT_EQ(fade(), 0);
    EXPECT_FLOAT_EQ(root().getContentNode()->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(TopLayer::getInstance()->getScale(), 0.6f);

    root().changeScene(SCENE_TYPE_HOME);
    EXPECT_FALSE(inputOn());
    advance(0.4f);
    EXPECT_EQ(fade(), 255);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SPLASH);
    advance(0.1f);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_HOME);
    EXPECT_EQ(root().getCurrentScreen()->getLocalZOrder(), 1);
    EXPECT_FALSE(inputOn());
    advance(0.49f);
    EXPECT_FALSE(inputOn());
    EXPECT_GT(fade(), 0);
    frames(2);
    EXPECT_EQ(fade(), 0);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(root().isChanging());
    EXPECT_EQ(built[SCENE_TYPE_HOME], 1);
}

TEST_F(ShellCoreTest, ASecondChangeStartsOverAndKeepsInputOffUntilItEnds) {
    root().changeScene(SCENE_TYPE_HOME);
    advance(0.3f);
    root().changeScene(SCENE_TYPE_CHOOSE);
    advance(0.9f);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_CHOOSE);
    advance(0.15f);
    EXPECT_TRUE(inputOn());
    // The first change never swapped: only the second screen was built.
    EXPECT_EQ(built[SCENE_TYPE_HOME], 0);
    EXPECT_EQ(built[SCENE_TYPE_CHOOSE], 1);
}

TEST_F(ShellCoreTest, TheMainMusicPlaysOnFromHomeToTheModeChoice) {
    auto* audio = WAudioControl::getInstance();
    root().attackChangeScene(SCENE_TYPE_HOME);
    ASSERT_EQ(audio->getMusic().name, BaseScene::kMainMusic);
    root().attackChangeScene(SCENE_TYPE_CHOOSE);
    EXPECT_EQ(audio->getMusic().name, BaseScene::kMainMusic);
    root().attackChangeScene(SCENE_TYPE_GAME);
    EXPECT_EQ(audio->getMusic().name, BaseScene::kMainMusic);
    EXPECT_NE(audio->getMusic().id, -1);
    root().attackChangeScene(SCENE_TYPE_SPLASH);
    EXPECT_EQ(audio->getMusic().id, -1);
}

TEST_F(ShellCoreTest, RewardCountsReachOnlyHomeAndTheModeChoice) {
    const std::array<std::pair<SceneType, int>, 4> cases = {{{SCENE_TYPE_HOME, 1},
                                                             {SCENE_TYPE_CHOOSE, 1},
                                                             {SCENE_TYPE_SELECT_TARGET, 0},
                                                             {SCENE_TYPE_GAME, 0}}};
    for (auto [type, expected] : cases) {
        rewardUpdates = 0;
        root().attackChangeScene(type);
        root().updateRewardCount();
        EXPECT_EQ(rewardUpdates, expected) << type;
    }
}

TEST_F(ShellCoreTest, ADialogDimsTheScreenSwallowsItsTouchesAndSlidesAway) {
    root().attackChangeScene(SCENE_TYPE_HOME);
    auto* host = TopLayer::getInstance();
    advance(0.4f);  // the host's first clearing of the dim
    ASSERT_EQ(host->getLayerColor()->getOpacity(), 0);
    tap({400, 300});
    EXPECT_EQ(screen().touches, 1);

    host->setVisibleBoxSetting(true, false);
    engine::Node* dialog = host->getDialog(TopLayer::Dialog::Setting);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), 1);
    advance(0.3f);
    EXPECT_EQ(host->getLayerColor()->getOpacity(), TopLayer::kDimOpacity);
    const engine::Size device = WDesign::getDeviceSize();
    EXPECT_NEAR(dialog->getPositionY(), device.height / 2 - device.height / 20, 0.01);
    EXPECT_EQ(host->shownDialog(), TopLayer::Dialog::Setting);
    tap({400, 300});
    EXPECT_EQ(screen().touches, 1);

    closeSetting();
    EXPECT_EQ(dialog->getTag(), 0);
    EXPECT_FALSE(host->shownDialog().has_value());
    advance(0.35f);
    EXPECT_EQ(host->getDialog(TopLayer::Dialog::Setting), nullptr);
    EXPECT_EQ(host->getLayerColor()->getOpacity(), 0);
    tap({400, 300});
    EXPECT_EQ(screen().touches, 2);
}

TEST_F(ShellCoreTest, TheBackKeyClosesTheDialogFirstThenReachesTheScreen) {
    root().attackChangeScene(SCENE_TYPE_HOME);
    auto* host = TopLayer::getInstance();
    host->setVisibleBoxSetting(true, false);
    backKey();
    EXPECT_FALSE(host->isShown(TopLayer::Dialog::Setting));
    EXPECT_EQ(screen().backs, 0);
    backKey();
    EXPECT_EQ(screen().backs, 1);

    root().changeScene(SCENE_TYPE_CHOOSE);
    backKey();
    advance(0.45f);
    backKey();
    advance(1.0f);
    EXPECT_EQ(screen().backs, 0);
}

TEST_F(ShellCoreTest, ATapStormDuringAChangeLeavesExactlyOneChange) {
    root().attackChangeScene(SCENE_TYPE_HOME);
    screen().setOnTouchBegan([this](engine::Touch*, engine::Event*) {
        root().changeScene(SCENE_TYPE_CHOOSE);
        return true;
    });
    for (int i = 0; i < 30; ++i) {
        tap({400, 300});
    }
    advance(1.5f);
    EXPECT_EQ(built[SCENE_TYPE_CHOOSE], 1);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_CHOOSE);
    EXPECT_TRUE(inputOn());
}

}  // namespace
