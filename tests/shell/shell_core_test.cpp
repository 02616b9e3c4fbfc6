// The root scene and the dialog host through the real engine: covered screen changes with input
// off, the music kept between menu screens, the back key, dialogs over the dim.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/progress/SettingController.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/BoxCredit.h"
#include "game/shell/core/BoxHelp.h"
#include "game/shell/core/BoxPause.h"
#include "game/shell/core/ButtonFinder.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/startup/AssetSearchPaths.h"
#include "tests/progress/ProgressTest.h"
#include "tests/support/EngineTest.h"

namespace {

using tessaro::testing::EngineTest;

// A screen that counts what reaches it.
class CountingScreen : public WScene {
  public:
    static CountingScreen* create() { return engine::makeAutoreleased<CountingScreen>(); }
    bool init() override {
        WScene::init();
        // A full-screen touch area, as a screen's buttons would be.
        setOnTouchBegan([this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        });
        // Comes after the handler is set, so the first touch to arrive already finds it.
        registerTouch(true);
        return true;
    }
    void onKeyBack() override { ++backs; }
    int touches = 0;
    int backs = 0;
};

// Saved progress on a store of its own, so that the settings and rewards the dialogs read
// never touch a player's store.
class ShellCoreTest : public EngineTest, protected tessaro::testing::ProgressFixture {
  protected:
    // The engine comes up first, then saved progress, paths and sizes, then the screens and the
    // dialog. The root scene is made last because it draws on all of these.
    void SetUp() override {
        EngineTest::SetUp();
        setUpProgress();
        engine::FileUtils::getInstance()->setSearchPaths(assetSearchPaths());
        // Both sizes are 16:9, so one factor fits both directions: 480 / 800 gives the scale of
        // 0.6 that the first test expects.
        WDesign::setDesignSize(engine::Size(480, 480 * 16.0f / 9.0f));
        WDesign::setDeviceSize(engine::Size(800, 800 * 16.0f / 9.0f));
        // The root builds its first screen during SetUp, so the counts are cleared before that and
        // include it.
        built.fill(0);
        for (int type = 0; type < kSceneTypeCount; ++type) {
            // Every type gets the same two callbacks, so a reward count of 0 for a screen means
            // that the root passed it over, not that nothing was registered. The type is captured
            // by value because the loop variable is gone when the screen is built.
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
            // A bare node is enough, as the tests look only at the tag, position and opacity the
            // host gives it.
            return engine::Node::create();
        });
        // Screens and dialog have to be registered by now: the root puts its first screen up at
        // once, without waiting for a change.
        scene()->addChild(BaseScene::getInstance());
    }
    void TearDown() override {
        // The root goes first, while the progress and the engine that its screens and dialogs use
        // are still there.
        BaseScene::destroyInstance();
        TopLayer::registerDialog(TopLayer::Dialog::Setting, {});
        // The callback is static and would otherwise outlive the dialog and host it was made for.
        closeSetting = nullptr;
        tearDownProgress();
        EngineTest::TearDown();
    }

    BaseScene& root() { return *BaseScene::getInstance(); }
    // The cast holds because each registered screen is a CountingScreen. The reference is good
    // only until the next change replaces the screen, so tests call this again after one.
    CountingScreen& screen() { return *static_cast<CountingScreen*>(root().getCurrentScreen()); }
    bool inputOn() { return director().getEventDispatcher()->isEnabled(); }
    std::uint8_t fade() { return root().getFadeLayer()->getOpacity(); }
    // A whole key stroke, press and release, and then one frame before the caller looks at the
    // result.
    void backKey() {
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, true);
        director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, false);
        frames(1);
    }

    std::array<int, kSceneTypeCount> built{};
    int rewardUpdates = 0;
    // Static so that the dialog's creator, which captures nothing, can store into it.
    static inline std::function<void()> closeSetting;
};

TEST_F(ShellCoreTest, TheFirstScreenShowsAtOnceAndLaterOnesUnderTheFade) {
    EXPECT_EQ(root().getTag(), BaseScene::kTag);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SPLASH);
    // The first screen stands at 999, later ones at 1, as the check after the change shows.
    EXPECT_EQ(root().getCurrentScreen()->getLocalZOrder(), 999);
    EXPECT_EQ(fade(), 0);
    EXPECT_FLOAT_EQ(root().getContentNode()->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(TopLayer::getInstance()->getScale(), 0.6f);

    root().changeScene(SCENE_TYPE_HOME);
    EXPECT_FALSE(inputOn());
    // The change takes about a second: the cover is opaque by 0.4 s with the old screen still
    // beneath it, the swap has happened by 0.5 s, and the second half uncovers the new screen.
    advance(0.4f);
    EXPECT_EQ(fade(), 255);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_SPLASH);
    advance(0.1f);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_HOME);
    EXPECT_EQ(root().getCurrentScreen()->getLocalZOrder(), 1);
    // Input stays off past the swap, until the cover is gone; a tap on the half-covered new screen
    // must not count.
    EXPECT_FALSE(inputOn());
    advance(0.49f);
    EXPECT_FALSE(inputOn());
    EXPECT_GT(fade(), 0);
    // The clock stands at about 0.99 s here, and two more frames take it just past the end of the
    // change.
    frames(2);
    EXPECT_EQ(fade(), 0);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(root().isChanging());
    EXPECT_EQ(built[SCENE_TYPE_HOME], 1);
}

TEST_F(ShellCoreTest, ASecondChangeStartsOverAndKeepsInputOffUntilItEnds) {
    root().changeScene(SCENE_TYPE_HOME);
    // Short of the swap, so the change to home is still only darkening the screen when the next
    // one replaces it.
    advance(0.3f);
    root().changeScene(SCENE_TYPE_CHOOSE);
    advance(0.9f);
    // By now 1.2 s have passed since the first change but only 0.9 s since the second. Input
    // switched on by the first one's end, at about 1 s, would show here.
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_CHOOSE);
    // Brings the second change to 1.05 s, just past its end.
    advance(0.15f);
    EXPECT_TRUE(inputOn());
    // The first change never swapped: only the second screen was built.
    EXPECT_EQ(built[SCENE_TYPE_HOME], 0);
    EXPECT_EQ(built[SCENE_TYPE_CHOOSE], 1);
}

TEST_F(ShellCoreTest, TheMainMusicPlaysOnFromHomeToTheModeChoice) {
    auto* audio = WAudioControl::getInstance();
    // This form changes the screen at once, with no fade to wait for, so the checks can follow
    // directly.
    root().attackChangeScene(SCENE_TYPE_HOME);
    ASSERT_EQ(audio->getMusic().name, BaseScene::kMainMusic);
    root().attackChangeScene(SCENE_TYPE_CHOOSE);
    EXPECT_EQ(audio->getMusic().name, BaseScene::kMainMusic);
    root().attackChangeScene(SCENE_TYPE_GAME);
    EXPECT_EQ(audio->getMusic().name, BaseScene::kMainMusic);
    // The name alone does not prove that music is playing, so the id is checked too; it is -1 once
    // the music has stopped, as after the change to the splash screen below.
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
        // Cleared before the change rather than after it, so a stray update sent by the change
        // itself would raise the total and fail the case.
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
    // A tap with no dialog open sets the baseline: the screen does receive this point.
    tap({400, 300});
    EXPECT_EQ(screen().touches, 1);

    host->setVisibleBoxSetting(true, false);
    engine::Node* dialog = host->getDialog(TopLayer::Dialog::Setting);
    ASSERT_NE(dialog, nullptr);
    // The host marks a dialog on show with tag 1 and one on its way out with tag 0.
    EXPECT_EQ(dialog->getTag(), 1);
    advance(0.3f);
    EXPECT_EQ(host->getLayerColor()->getOpacity(), TopLayer::kDimOpacity);
    const engine::Size device = WDesign::getDeviceSize();
    // The resting place is a twentieth of the height below the middle: with a height of 1422.2
    // that is 711.1 - 71.1 = 640.
    EXPECT_NEAR(dialog->getPositionY(), device.height / 2 - device.height / 20, 0.01);
    EXPECT_EQ(host->shownDialog(), TopLayer::Dialog::Setting);
    tap({400, 300});
    // The same point as before, yet the count stays at 1: the touch ended at the dialog's host.
    EXPECT_EQ(screen().touches, 1);

    closeSetting();
    // Closing takes effect at once for the tag and shownDialog(), while the node stays in the host
    // until its slide is over.
    EXPECT_EQ(dialog->getTag(), 0);
    EXPECT_FALSE(host->shownDialog().has_value());
    advance(0.35f);
    EXPECT_EQ(host->getDialog(TopLayer::Dialog::Setting), nullptr);
    EXPECT_EQ(host->getLayerColor()->getOpacity(), 0);
    // With the dialog gone the touches reach the screen again, which the earlier check alone would
    // not show.
    tap({400, 300});
    EXPECT_EQ(screen().touches, 2);
}

TEST_F(ShellCoreTest, WithReducedMotionADialogFadesInAndOutWhereItStands) {
    ComfortSettings& comfort = SettingController::getInstance()->comfort();
    // Set before the dialog opens, so that the opening itself is already the quiet one.
    comfort.setReducedMotion(true);
    root().attackChangeScene(SCENE_TYPE_HOME);
    advance(0.4f);
    auto* host = TopLayer::getInstance();
    host->setVisibleBoxSetting(true, false);
    engine::Node* dialog = host->getDialog(TopLayer::Dialog::Setting);
    ASSERT_NE(dialog, nullptr);
    const engine::Size device = WDesign::getDeviceSize();
    const float shownY = device.height / 2 - device.height / 20;
    // One frame is enough to tell the two apart: a slide would still be far from its resting
    // place, while a fade is already there but not yet opaque.
    frames(1);
    EXPECT_NEAR(dialog->getPositionY(), shownY, 0.01) << "no slide";
    EXPECT_LT(dialog->getOpacity(), 255);
    advance(0.3f);
    EXPECT_EQ(dialog->getOpacity(), 255);

    closeSetting();
    // Far enough into the closing for a slide to have moved the dialog, and too early for the fade
    // to have ended and the node to be gone.
    frames(5);
    EXPECT_NEAR(dialog->getPositionY(), shownY, 0.01);
    EXPECT_LT(dialog->getOpacity(), 255);
    advance(0.35f);
    EXPECT_EQ(host->getDialog(TopLayer::Dialog::Setting), nullptr);
    // Put back because the settings are reached through a shared instance, not through this
    // fixture.
    comfort.setReducedMotion(false);
}

TEST_F(ShellCoreTest, TheBackKeyClosesTheDialogFirstThenReachesTheScreen) {
    root().attackChangeScene(SCENE_TYPE_HOME);
    auto* host = TopLayer::getInstance();
    host->setVisibleBoxSetting(true, false);
    // The key is used up by closing the dialog; the screen sees nothing of this stroke.
    backKey();
    EXPECT_FALSE(host->isShown(TopLayer::Dialog::Setting));
    EXPECT_EQ(screen().backs, 0);
    backKey();
    EXPECT_EQ(screen().backs, 1);

    root().changeScene(SCENE_TYPE_CHOOSE);
    // One stroke comes at the start of the change and one near its middle, both while input is
    // off.
    backKey();
    advance(0.45f);
    backKey();
    // Lets the change finish, so a stroke that had merely been put off would still reach the new
    // screen before the check.
    advance(1.0f);
    // screen() is the mode choice by now, with its own count, not the home screen that counted one
    // stroke above.
    EXPECT_EQ(screen().backs, 0);
}

TEST_F(ShellCoreTest, ATapStormDuringAChangeLeavesExactlyOneChange) {
    root().attackChangeScene(SCENE_TYPE_HOME);
    // Replaces the counting handler on the home screen only. A tap that lands after the swap meets
    // the new screen's own handler and cannot ask for another change.
    screen().setOnTouchBegan([this](engine::Touch*, engine::Event*) {
        root().changeScene(SCENE_TYPE_CHOOSE);
        return true;
    });
    for (int i = 0; i < 30; ++i) {
        // The first tap starts the change and with it turns input off, so the taps that follow do
        // not start it over.
        tap({400, 300});
    }
    advance(1.5f);
    // Counts screens built, not requests made: two changes run one after the other would also end
    // on the mode choice, but with a count of 2.
    EXPECT_EQ(built[SCENE_TYPE_CHOOSE], 1);
    EXPECT_EQ(root().getCurrentType(), SCENE_TYPE_CHOOSE);
    EXPECT_TRUE(inputOn());
}

}  // namespace

namespace {

// Adds helpers for working the real dialogs by touch and key. They rest on the base fixture's root
// scene, whose dialog host shows the boxes.
class DialogTest : public ShellCoreTest {
  protected:
    TopLayer& host() { return *TopLayer::getInstance(); }
    // The cast is unchecked and the pointer is followed at once, so the dialog named has to be in
    // the host and of type Box. Call it after the dialog is made visible and before it has slid
    // away.
    template <typename Box>
    Box& shown(TopLayer::Dialog dialog) {
        return *static_cast<Box*>(host().getDialog(dialog));
    }
    // A tap on the centre of a node, through the real touch path.
    void tapNode(const engine::Node* node) {
        // The zero vector in the AR form is the node's anchor, which is its centre when it is
        // anchored in the middle. World coordinates are in design units while tap() takes device
        // ones, hence the division.
        tap(node->convertToWorldSpaceAR(engine::Vec2()) * (1 / kDeviceToDesign));
    }
    // A level drag; a negative dx goes to the left. The start is fixed so that only the length and
    // direction decide the outcome.
    void swipe(float dx) {
        const engine::Vec2 from(400, 700);
        drag(from, from + engine::Vec2(dx, 0), 0.1f);
    }
    // The pause dialog as the game screen wires it: help leads to help and back to pause.
    void showPause() {
        // Made visible first, because that is what creates the dialog the callbacks are attached
        // to.
        host().setVisibleBoxPause(true, false);
        auto& pause = shown<BoxPause>(TopLayer::Dialog::Pause);
        pause.setResumeCallback([this] {
            ++resumes;
            host().setVisibleBoxPause(false, false);
        });
        // Pause is hidden before help is shown, and closing help runs showPause() again. A new
        // pause dialog needs its callbacks set anew, so the loop goes through this whole function.
        // The lambdas hold only the fixture, not the pause box, which is gone by the time help
        // closes.
        pause.setHelpCallback([this] {
            host().setVisibleBoxPause(false, false);
            host().setVisibleBoxHelp(true, false);
            shown<BoxHelp>(TopLayer::Dialog::Help).setCloseCallback([this] {
                host().setVisibleBoxHelp(false, false);
                showPause();
            });
        });
    }
    int resumes = 0;
};

TEST_F(DialogTest, HelpFromPauseComesBackToAWorkingPause) {
    root().attackChangeScene(SCENE_TYPE_GAME);
    showPause();
    advance(0.35f);
    auto helpButton = ButtonFinder::pressable("button/btn_help2.png");
    // Exactly one match is required, as a second one could mean that the tap goes to a button
    // other than the one meant.
    ASSERT_EQ(helpButton.size(), 1u);
    tapNode(helpButton[0]);
    EXPECT_EQ(host().shownDialog(), TopLayer::Dialog::Help);
    EXPECT_EQ(host().getLayerColor()->getTag(), 1);
    advance(0.4f);
    EXPECT_EQ(host().getDialog(TopLayer::Dialog::Pause), nullptr);  // slid out and let go
    auto& help = shown<BoxHelp>(TopLayer::Dialog::Help);
    EXPECT_EQ(help.getCurrentPage(), help.getPageCount() - 1);  // picture 1

    backKey();  // as help's own back button
    EXPECT_EQ(host().shownDialog(), TopLayer::Dialog::Pause);
    // Help has to slide out and the new pause dialog come in before the next stroke.
    advance(0.4f);
    backKey();  // resumes the game
    // The pause dialog that came back is a different one from the first, so this also shows that
    // its resume callback was set again.
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(host().shownDialog().has_value());
}

TEST_F(DialogTest, HelpTurnsOnePageAtATimeAndOnlyOnLongSwipes) {
    root().attackChangeScene(SCENE_TYPE_HOME);
    host().setVisibleBoxHelp(true, false);
    advance(0.35f);
    auto& help = shown<BoxHelp>(TopLayer::Dialog::Help);
    // The pages are numbered backwards: picture 1 has the highest index, picture 2 the one below
    // it, and the last picture has index 0. Going on to the next picture therefore lowers the
    // index.
    const int first = help.getPageCount() - 1;
    ASSERT_GE(first, 2);
    // Only the page on show is decoded at the opening; the next one as it turns up.
    EXPECT_EQ(help.getPage(first)->getimageNameNow(), "dialog/help1.png");
    EXPECT_EQ(help.getPage(first - 1)->getimageNameNow(), "");
    help.moveTo(BoxHelp::kDirectionNext);
    help.moveTo(BoxHelp::kDirectionNext);
    frames(10);
    help.moveTo(BoxHelp::kDirectionNext);
    // Three requests but one step: the second and third, ten frames later, fall within the turn
    // the first one started and are dropped.
    EXPECT_EQ(help.getCurrentPage(), first - 1);
    EXPECT_EQ(help.getPage(first - 1)->getimageNameNow(), "dialog/help2.png");
    advance(1.0f);
    for (int i = 0; i < help.getPageCount(); ++i) {
        if (i != first - 1) {
            // The page on show has to lie above all the others, not just above its neighbours.
            EXPECT_GT(help.getPage(first - 1)->getLocalZOrder(), help.getPage(i)->getLocalZOrder());
        }
    }

    swipe(-30);
    // The wait makes sure that the short swipe did not start a turn that shows only later.
    advance(1.0f);
    EXPECT_EQ(help.getCurrentPage(), first - 1);
    // Ten pixels more than the swipe that was ignored, and this one turns. To the left leads back
    // to picture 1, to the right on to picture 2.
    swipe(-40);
    EXPECT_EQ(help.getCurrentPage(), first);
    // A turn has to be over before the next swipe, which would otherwise be dropped like the
    // repeated calls above.
    advance(1.1f);
    swipe(40);
    EXPECT_EQ(help.getCurrentPage(), first - 1);
    // Back past picture 1 wraps round to the last picture.
    advance(1.1f);
    // The first step goes from picture 2 to picture 1; only the second one crosses the end and
    // lands on index 0.
    help.moveTo(BoxHelp::kDirectionPrevious);
    advance(1.1f);
    help.moveTo(BoxHelp::kDirectionPrevious);
    EXPECT_EQ(help.getCurrentPage(), 0);
}

TEST_F(DialogTest, HelpDecodesThePagesEitherSideWhileOneIsReadAndKeepsNoneAfterClosing) {
    // The texture cache is shared between cases, and a help picture left loaded by an earlier one
    // would not need decoding ahead.
    WSupport::releaseLargeUnusedPictures();
    root().attackChangeScene(SCENE_TYPE_HOME);
    host().setVisibleBoxHelp(true, false);
    advance(0.35f);
    auto& help = shown<BoxHelp>(TopLayer::Dialog::Help);
    ASSERT_GE(help.getPageCount(), 5);
    auto& textures = *engine::TextureCache::getInstance();
    help.moveTo(BoxHelp::kDirectionNext);  // on to picture 2
    advance(1.1f);
    EXPECT_TRUE(textures.isPrefetching("dialog/help3.png"));
    // The bound of 600 frames keeps a decode that never ends from hanging the run; the check after
    // the loop reports it instead.
    for (int frame = 0; frame < 600 && textures.isDecoding(); ++frame) {
        frames(1);
    }
    EXPECT_FALSE(textures.isDecoding()) << "decoded over the frames while a page is read";
    help.moveTo(BoxHelp::kDirectionNext);
    EXPECT_EQ(help.getPage(help.getCurrentPage())->getimageNameNow(), "dialog/help3.png");
    EXPECT_FALSE(textures.isPrefetching("dialog/help3.png")) << "the turn took it ready";
    // The turn to picture 3 asks for its far neighbour straight away, without waiting for the turn
    // to end.
    EXPECT_TRUE(textures.isPrefetching("dialog/help4.png"));
    advance(1.1f);
    host().setVisibleBoxHelp(false, false);
    // Long enough for the dialog to slide out and be let go, which is when its waiting picture has
    // to be dropped.
    advance(0.5f);
    EXPECT_FALSE(textures.isPrefetching("dialog/help4.png")) << "nothing kept beyond the dialog";
    frames(1);
    WSupport::releaseLargeUnusedPictures();  // the pages shown, for the cases after this one
}

TEST_F(DialogTest, PauseSwitchesCountOnlyFullVolumeAsOn) {
    auto* settings = SettingController::getInstance();
    // Half volume is audible but has to show as off; full volume for the effects is the one case
    // that shows as on.
    settings->setVolumeBackground(0.5f);
    settings->setVolumeEffect(1.0f);
    showPause();
    advance(0.35f);
    auto& pause = shown<BoxPause>(TopLayer::Dialog::Pause);
    EXPECT_EQ(pause.getMusicButton()->getNormalFrameName(), "button/btn_music_off2.png");
    tapNode(pause.getMusicButton());
    // Pressing a switch that shows off goes to full volume, not back to the half it stood at.
    EXPECT_FLOAT_EQ(settings->getVolumeBackground(), 1.0f);
    EXPECT_FLOAT_EQ(WAudioControl::getInstance()->getVolumeBackground(), 1.0f);
    EXPECT_EQ(pause.getMusicButton()->getNormalFrameName(), "button/btn_music_on2.png");
    tapNode(pause.getSoundButton());
    // The effects were at full volume and so showed as on, which makes the same press go to
    // silence.
    EXPECT_FLOAT_EQ(settings->getVolumeSound(), 0.0f);
    EXPECT_EQ(pause.getSoundButton()->getNormalFrameName(), "button/btn_sound_off2.png");
    // Only the effects need putting back; the music was left at full volume by the press above.
    settings->setVolumeEffect(1.0f);
}

TEST_F(DialogTest, CreditsShowTheCreditTextInAScrollingArea) {
    host().setVisibleBoxCredit(true, false);
    auto& credit = shown<BoxCredit>(TopLayer::Dialog::Credit);
    EXPECT_FALSE(credit.getText()->getString().empty());
    EXPECT_GE(credit.getScrollView()->getInnerContainerSize().height,
              credit.getScrollView()->getContentSize().height);
    // The shipped credits run past the area: the bottom edge fades until their end shows.
    ASSERT_NE(credit.getMoreBelow(), nullptr);
    EXPECT_TRUE(credit.getMoreBelow()->isVisible());
    // The scroll takes 0.3 s, so the advance of 0.5 s leaves it at rest at the bottom before the
    // fade is checked.
    credit.getScrollView()->scrollToBottom(0.3f);
    advance(0.5f);
    EXPECT_FALSE(credit.getMoreBelow()->isVisible());
    // Scrolling back shows that the fade follows the position and is not merely hidden once for
    // good.
    credit.getScrollView()->scrollToTop(0.3f);
    advance(0.5f);
    EXPECT_TRUE(credit.getMoreBelow()->isVisible());
}

TEST_F(DialogTest, SpecialItemsSlideInCountUpAndLeave) {
    int stock = 5;
    // The source reads a local variable by reference, so it has to be taken away again before this
    // test returns.
    TopLayer::setSpecialStock([&stock] { return stock; });
    // The host made in SetUp was there before this stock was set. A new root brings a new host,
    // which starts its count from 5.
    BaseScene::destroyInstance();
    scene()->addChild(BaseScene::getInstance());
    ASSERT_EQ(host().getShownSpecialCount(), 5);

    host().updateSpecialNotify();  // called before the gain is stored
    stock = 25;
    ASSERT_NE(host().getSpecialBadge(), nullptr);
    // The badge exists from the call on but starts out transparent.
    EXPECT_EQ(host().getSpecialBadge()->getOpacity(), 0);
    advance(0.3f);
    EXPECT_NEAR(host().getSpecialBadge()->getPositionX(), 100, 0.01);
    advance(0.2f);
    // The count reached 25 although the stock was still 5 at the call, so the target is read
    // later, while the badge is out.
    EXPECT_EQ(host().getShownSpecialCount(), 25);
    // Brings the badge to 1.2 s, when it is still out and the next gain has to join it.
    advance(0.7f);
    stock = 30;
    host().updateSpecialNotify();  // a second gain while it is out: on from where it stands
    advance(1.5f);
    EXPECT_EQ(host().getShownSpecialCount(), 30);
    // One wait covers the second count and the departure, so the second gain must not keep the
    // badge out for good.
    EXPECT_EQ(host().getSpecialBadge(), nullptr);
    TopLayer::setSpecialStock(nullptr);
}

}  // namespace
