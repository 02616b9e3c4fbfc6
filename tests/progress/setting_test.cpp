/*
 * Checks the sound, music and vibration settings at three levels: the values held by the settings
 * controller, the store they are saved in, and the pictures and taps of the settings dialog. A tap
 * on a switch changes the controller's volume, the audio side and the button picture together.
 * Restarts are imitated by reopening the store and calling reload, which makes the controller read
 * its values again. The last test covers the screen scale that the same controller derives from
 * the device size.
 */
#include <gtest/gtest.h>

#include "engine/platform/audio/SimpleAudioEngine.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/progress/BoxSetting.h"
#include "game/progress/SavedKeys.h"
#include "game/progress/SettingController.h"
#include "tests/progress/DialogTest.h"

namespace {

using tessaro::testing::DialogTest;

class SettingTest : public DialogTest {
  protected:
    // The controller lives for the whole process, so it must read its values again once the base
    // class has prepared the test; otherwise it would still hold the volumes of the test before.
    void SetUp() override {
        DialogTest::SetUp();
        settings().reload();
    }
    // The audio control is shared by the whole process, so a volume switched to 0 here would
    // otherwise stay silent for later tests.
    void TearDown() override {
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
    // Starting from the default of 1, one tap gives 0, and the change must reach the engine's
    // music volume as well as the stored setting.
    tapNode(box->getMusicButton());
    EXPECT_EQ(settings().getVolumeBackground(), 0.0f);
    EXPECT_EQ(picture(box->getMusicButton()), "button/btn_music_off.png");
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(settings().getVolumeSound(), 1.0f) << "the other switch stays";
    tapNode(box->getSoundButton());
    EXPECT_EQ(WAudioControl::getInstance()->getVolumeEffect(), 0.0f);

    // Without the reload the checks below would pass on the values still in memory and prove
    // nothing about the store.
    reopenStore();
    settings().reload();
    EXPECT_EQ(settings().getVolumeBackground(), 0.0f);
    EXPECT_EQ(settings().getVolumeSound(), 0.0f);

    // The dialog was built before the restart, yet the tap goes from the reloaded 0 back to 1.
    tapNode(box->getMusicButton());
    EXPECT_EQ(settings().getVolumeBackground(), 1.0f);
    EXPECT_EQ(picture(box->getMusicButton()), "button/btn_music_on.png");
}

TEST_F(SettingTest, AVolumeBetweenOnAndOffShowsOffAndOnePressTurnsItOn) {
    // Written past the controller, so the reload is needed before it sees the value. A volume of
    // 0.5 counts as not on, so the press gives 1 and not 0.
    store().setFloatForKey(SavedKeys::key("KEY_BACKGROUND_VL"), 0.5f);
    settings().reload();
    EXPECT_EQ(settings().getVolumeBackground(), 0.5f);
    auto* box = BoxSetting::create();
    show(box);
    EXPECT_EQ(picture(box->getMusicButton()), "button/btn_music_off.png");
    tapNode(box->getMusicButton());
    EXPECT_EQ(settings().getVolumeBackground(), 1.0f);
}

TEST_F(SettingTest, ShowingAgainShowsAChangeMadeElsewhere) {
    auto* box = BoxSetting::create();
    show(box);
    box->setVisible(false);
    settings().setVolumeEffect(0.0f);  // as the pause dialog does
    // The open dialog is not told of changes made elsewhere: the picture stays stale until
    // setVisible(true) refreshes it.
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
    // Closing must not act on a switch: the music volume is still the default.
    EXPECT_EQ(settings().getVolumeBackground(), 1.0f);
}

TEST_F(SettingTest, TheVibrationFlagIsOnlyStored) {
    settings().setVibration(false);
    reopenStore();
    settings().reload();
    EXPECT_FALSE(settings().getEnableVibration());
}

TEST_F(SettingTest, ShortScreensShrinkTheGameScreen) {
    struct Case {
        float width, height, scale;
    };
    // The device size is shared by the process, so it is kept here and put back after the loop.
    const engine::Size before = WDesign::getDeviceSize();
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{1536, 2048, 0.75f}, Case{720, 1560, 1.0f}}) {
        // The width is fixed at 800, so just the proportions count. 1080 by 1920 gives a height of
        // about 1422 and scale 1; 1536 by 2048 gives about 1067, and 1067 / 1422 is 0.75. The
        // taller 720 by 1560 gives about 1733, but the scale stays at 1.
        WDesign::setDeviceSize(engine::Size(800, 800 * c.height / c.width));
        EXPECT_NEAR(settings().getScaleGameTop(), c.scale, 0.001f) << c.width;
        EXPECT_EQ(settings().getScale(), settings().getScaleGameCenter());
        EXPECT_EQ(settings().getScale(), settings().getScaleGameBottom());
    }
    WDesign::setDeviceSize(before);
}

}  // namespace
