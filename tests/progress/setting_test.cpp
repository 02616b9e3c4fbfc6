/*
 * Drives the settings dialog, its comfort page and the controller behind them with taps, then
 * compares stored values, button pictures, labels and audio volumes. The controller and the audio
 * control are process-wide singletons, so the fixture reloads the one before a case and resets the
 * other after it. A restart is imitated by reopenStore() followed by settings().reload(), in that
 * order, so that what is checked afterwards comes from the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "engine/platform/audio/SimpleAudioEngine.h"
#include "engine/scene/Label.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/progress/BoxSetting.h"
#include "game/progress/ComfortPage.h"
#include "game/progress/SavedKeys.h"
#include "game/progress/SettingController.h"
#include "tests/progress/DialogTest.h"

namespace {

using tessaro::testing::DialogTest;

class SettingTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The controller outlives a case; without this reload it would still hold the values the
        // previous case set.
        settings().reload();
    }
    void TearDown() override {
        // Cases here leave the shared audio control muted, which would otherwise carry over into
        // whatever runs next in this process.
        WAudioControl::getInstance()->setVolumeBackground(1);
        WAudioControl::getInstance()->setVolumeEffect(1);
        DialogTest::TearDown();
    }
    static SettingController& settings() { return *SettingController::getInstance(); }
    static const std::string& picture(WButtonSprite* button) {
        return button->getNormalFrameName();
    }
};

TEST_F(SettingTest, AFreshInstallPlaysEverythingAndShowsOn) {
    EXPECT_EQ(settings().getVolumeBackground(), 1.0f);
    EXPECT_EQ(settings().getVolumeSound(), 1.0f);
    EXPECT_TRUE(settings().getEnableVibration());
    auto* box = BoxSetting::create();
    show(box);
    EXPECT_EQ(picture(box->getMusicButton()), "button/btn_music_on.png");
    EXPECT_EQ(picture(box->getSoundButton()), "button/btn_sound_on.png");
}

TEST_F(SettingTest, ASwitchFlipsItsVolumeAndTheChoiceSurvivesARestart) {
    auto* box = BoxSetting::create();
    show(box);
    // One tap takes the volume from 1 to 0, and the controller, the picture and the audio engine
    // must all follow.
    tapNode(box->getMusicButton());
    EXPECT_EQ(settings().getVolumeBackground(), 0.0f);
    EXPECT_EQ(picture(box->getMusicButton()), "button/btn_music_off.png");
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(settings().getVolumeSound(), 1.0f) << "the other switch stays";
    tapNode(box->getSoundButton());
    EXPECT_EQ(WAudioControl::getInstance()->getVolumeEffect(), 0.0f);

    reopenStore();
    settings().reload();
    EXPECT_EQ(settings().getVolumeBackground(), 0.0f);
    EXPECT_EQ(settings().getVolumeSound(), 0.0f);

    // The dialog stayed open across the reload; a tap at volume 0 goes back to 1, not to some
    // remembered level.
    tapNode(box->getMusicButton());
    EXPECT_EQ(settings().getVolumeBackground(), 1.0f);
    EXPECT_EQ(picture(box->getMusicButton()), "button/btn_music_on.png");
}

TEST_F(SettingTest, AVolumeBetweenOnAndOffShowsOffAndOnePressTurnsItOn) {
    // Written straight to the store because a tap only ever yields 0 or 1 here. 0.5 is exact in a
    // float, so plain equality works.
    store().setFloatForKey(SavedKeys::key("KEY_BACKGROUND_VL"), 0.5f);
    settings().reload();
    EXPECT_EQ(settings().getVolumeBackground(), 0.5f);
    auto* box = BoxSetting::create();
    show(box);
    EXPECT_EQ(picture(box->getMusicButton()), "button/btn_music_off.png");
    // The press goes by what the switch shows: 0.5 shows as off, so the result is 1, not 0.
    tapNode(box->getMusicButton());
    EXPECT_EQ(settings().getVolumeBackground(), 1.0f);
}

TEST_F(SettingTest, ShowingAgainShowsAChangeMadeElsewhere) {
    auto* box = BoxSetting::create();
    show(box);
    box->setVisible(false);
    settings().setVolumeEffect(0.0f);  // as the pause dialog does
    // A hidden box keeps its old picture; it is setVisible(true) that reads the volume again.
    EXPECT_EQ(picture(box->getSoundButton()), "button/btn_sound_on.png");
    box->setVisible(true);
    EXPECT_EQ(picture(box->getSoundButton()), "button/btn_sound_off.png");
}

TEST_F(SettingTest, TheCloseButtonCallsTheHost) {
    int closed = 0;
    auto* box = BoxSetting::create();
    box->setCloseCallback([&] { ++closed; });
    show(box);
    tapNode(box->getCloseButton());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(settings().getVolumeBackground(), 1.0f);
}

TEST_F(SettingTest, TheVibrationFlagIsOnlyStored) {
    // The default is true, so a false after the reload can only have come from the store.
    settings().setVibration(false);
    reopenStore();
    settings().reload();
    EXPECT_FALSE(settings().getEnableVibration());
}

TEST_F(SettingTest, ShortScreensShrinkTheGameScreen) {
    struct Case {
        float width, height, scale;
    };
    // The device size is static state that outlasts the case. The loop uses EXPECT, not ASSERT, so
    // a failed check still reaches the line that puts it back.
    const engine::Size before = WDesign::getDeviceSize();
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{1536, 2048, 0.75f}, Case{720, 1560, 1.0f}}) {
        // Only the proportions count: the width stays 800. 1080x1920 gives a height of 1422.2 and
        // scale 1; 1536x2048 gives 1066.7, and 1066.7 / 1422.2 = 0.75; 720x1560 is taller still,
        // yet the scale stays at 1.
        WDesign::setDeviceSize(engine::Size(800, 800 * c.height / c.width));
        EXPECT_NEAR(settings().getScaleGameTop(), c.scale, 0.001f) << c.width;
        EXPECT_EQ(settings().getScale(), settings().getScaleGameCenter());
        EXPECT_EQ(settings().getScale(), settings().getScaleGameBottom());
    }
    WDesign::setDeviceSize(before);
}

TEST_F(SettingTest, TheComfortPageStepsEachChoiceSavesItAndKeepsTheDefaultsAsTheGamePlays) {
    // Bound once and read again after the reload further down, so reload() has to refresh this
    // same object.
    const ComfortSettings& comfort = settings().comfort();
    EXPECT_FALSE(comfort.reducedMotion());
    EXPECT_EQ(comfort.cascadeSpeed(), ComfortSettings::CascadeSpeed::Normal);
    EXPECT_FALSE(comfort.gentleClock());
    EXPECT_EQ(comfort.idleHintSeconds(), 0);
    EXPECT_FALSE(comfort.questHint());

    auto* box = BoxSetting::create();
    show(box);
    tapNode(box->getMoreButton());
    ComfortPage* page = box->getComfortPage();
    ASSERT_TRUE(page->isVisible());
    EXPECT_FALSE(box->getMusicButton()->isVisible()) << "one page at a time";
    // What each line shows after each press, from the default on; the last wraps round.
    struct Case {
        ComfortPage::Line line;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {ComfortPage::kReducedMotion, {"OFF", "ON", "OFF"}},
        {ComfortPage::kCascadeSpeed, {"1x", "1.5x", "2x", "1x"}},
        {ComfortPage::kGentleClock, {"OFF", "ON", "OFF"}},
        {ComfortPage::kIdleHint, {"OFF", "5 S", "10 S", "20 S", "OFF"}},
        {ComfortPage::kQuestHint, {"OFF", "ON", "OFF"}},
    };
    // Each text is checked before its tap, so the last tap goes one past the wrap. The idle hint
    // has five texts and gets five taps: OFF, 5 S, 10 S, 20 S, OFF, and then 5 S, which is what
    // the restart must read back.
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(page->getValueLabel(c.line)->getString(), c.shown[i])
                << ComfortPage::captionOf(c.line) << " after " << i << " presses";
            tapNode(page->getButton(c.line));
        }
    }
    // Every line is one press past its default now; a restart reads them back.
    reopenStore();
    settings().reload();
    EXPECT_TRUE(comfort.reducedMotion());
    EXPECT_EQ(comfort.cascadeSpeed(), ComfortSettings::CascadeSpeed::OneAndHalf);
    EXPECT_TRUE(comfort.gentleClock());
    EXPECT_EQ(comfort.idleHintSeconds(), 5);
    EXPECT_TRUE(comfort.questHint());

    tapNode(page->getBackButton());
    EXPECT_TRUE(box->getMusicButton()->isVisible());
    EXPECT_FALSE(page->isVisible());
}

TEST_F(SettingTest, AStoredComfortValueTheDialogNeverOffersReadsAsTheDefault) {
    auto& store = *engine::UserDefault::getInstance();
    // Neither 7 nor 3 is a choice the page steps through; each falls back to its own default
    // instead of being rounded to a neighbour such as 5 seconds.
    store.setIntegerForKey(SavedKeys::key(SavedKeys::kCascadeSpeed), 7);
    store.setIntegerForKey(SavedKeys::key(SavedKeys::kIdleHint), 3);
    settings().reload();
    EXPECT_EQ(settings().comfort().cascadeSpeed(), ComfortSettings::CascadeSpeed::Normal);
    EXPECT_EQ(settings().comfort().idleHintSeconds(), 0);
    // The 1.5x speed is kept as whole numbers, 3 steps in 2 frames.
    const auto rate = ComfortSettings::stepRate(ComfortSettings::CascadeSpeed::OneAndHalf);
    EXPECT_EQ(rate.steps, 3);
    EXPECT_EQ(rate.frames, 2);
}

}  // namespace
