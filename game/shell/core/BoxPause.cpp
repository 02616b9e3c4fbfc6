/*
 * Builds the pause dialog and keeps its two audio switches in step with the settings. A switch tap
 * writes the new volume to the settings and then redraws the switch from what the settings report,
 * so the dialog keeps no on/off state of its own. Help, replay, resume and menu run callbacks
 * installed from outside; they are looked up at the moment of the tap, so they may be installed or
 * replaced after init.
 */
#include "game/shell/core/BoxPause.h"

#include "game/libs/WButtonSprite.h"
#include "game/libs/WSprite.h"
#include "game/progress/SettingController.h"
#include "game/shell/core/ShellButtons.h"

namespace {

constexpr float kSwitchGap = 110;
constexpr float kWayGap = 140;
constexpr float kSmallPlateHeight = 370;
constexpr float kMediumPlateHeight = 190;

// Only a volume of exactly 1 counts as on: pressing a switch at 0.5 turns it full on.
float toggled(float volume) {
    // A switch writes nothing but 0 or 1, so muting from 1 and tapping again restores full volume.
    return volume == 1.0f ? 0.0f : 1.0f;
}

// The settings store the volume and apply it to the audio.
void setVolume(int which, float volume) {
    auto* settings = SettingController::getInstance();
    if (which == BoxPause::kWhichMusic) {
        settings->setVolumeBackground(volume);
    } else {
        settings->setVolumeEffect(volume);
    }
}

float volumeOf(int which) {
    auto* settings = SettingController::getInstance();
    return which == BoxPause::kWhichMusic ? settings->getVolumeBackground()
                                          : settings->getVolumeSound();
}

}  // namespace

BoxPause* BoxPause::create() {
    return engine::makeAutoreleased<BoxPause>();
}

void BoxPause::_call(const Callback& callback) {
    if (callback) {
        // The call runs on a copy because the callback may install new callbacks on this dialog or
        // bring about its end, which would otherwise destroy the function while it is still
        // running.
        Callback copy = callback;
        copy();
    }
}

bool BoxPause::init() {
    engine::Node::init();
    WSprite* title = nullptr;
    WSprite* panel =
        ShellButtons::addDialogPanel(this, "dialog/dialog_big.png", "dialog/box_title.png", &title);
    const engine::Size size = panel->getContentSize();
    WSprite* titleText = WSprite::create("text/text_pause.png");
    // The position is in the title plate's own coordinates, whose origin is its lower left corner,
    // so half its size is the middle.
    titleText->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
    title->addChild(titleText);

    WSprite* small = WSprite::create("dialog/box_small.png");
    small->setPosition(size.width / 2, kSmallPlateHeight);
    panel->addChild(small);
    const engine::Vec2 smallMid(small->getContentSize().width / 2,
                                small->getContentSize().height / 2);
    // Quiet buttons are used since the handler, set just below, plays the click itself, after the
    // new volume is stored.
    _sound = ShellButtons::quietButton("button/btn_sound_on2.png", nullptr);
    _sound->setOnTouchFunc([this] {
        setVolume(kWhichSound, toggled(volumeOf(kWhichSound)));
        // This must follow setVolume, as updateState reads the volume back from the settings to
        // choose the picture.
        updateState(_sound, kWhichSound);
        ShellButtons::playButtonSound();
    });
    _music = ShellButtons::quietButton("button/btn_music_on2.png", nullptr);
    _music->setOnTouchFunc([this] {
        setVolume(kWhichMusic, toggled(volumeOf(kWhichMusic)));
        updateState(_music, kWhichMusic);
        ShellButtons::playButtonSound();
    });
    auto* help = ShellButtons::menuButton("button/btn_help2.png", [this] { _call(_helpCallback); });
    WButtonSprite* switches[] = {_sound, _music, help};
    for (int i = 0; i < 3; ++i) {
        // The factor i - 1 gives -1, 0 and 1, so the three buttons stand at -110, 0 and 110 from
        // the plate's middle; a fourth would need a new formula to stay centred.
        switches[i]->setPosition(smallMid +
                                 engine::Vec2(kSwitchGap * static_cast<float>(i - 1), 0));
        small->addChild(switches[i]);
    }
    // Only the buttons that lead somewhere tint while pressed.
    _sound->setEffect(WButtonSprite::kEffectNone, 1.0f);
    _music->setEffect(WButtonSprite::kEffectNone, 1.0f);

    WSprite* medium = WSprite::create("dialog/box_medium.png");
    medium->setPosition(size.width / 2, kMediumPlateHeight);
    panel->addChild(medium);
    const engine::Vec2 mediumMid(medium->getContentSize().width / 2,
                                 medium->getContentSize().height / 2);
    WButtonSprite* ways[] = {
        ShellButtons::menuButton("button/btn_replay.png", [this] { _call(_replayCallback); }),
        ShellButtons::menuButton("button/btn_resume.png", [this] { _call(_resumeCallback); }),
        ShellButtons::menuButton("button/btn_menu.png", [this] { _call(_menuCallback); }),
    };
    for (int i = 0; i < 3; ++i) {
        ways[i]->setPosition(mediumMid + engine::Vec2(kWayGap * static_cast<float>(i - 1), 0));
        medium->addChild(ways[i]);
    }
    // Both buttons were created with their "on" pictures, so a muted volume needs this correction
    // before the dialog is first seen.
    updateState(_music, kWhichMusic);
    updateState(_sound, kWhichSound);
    return true;
}

void BoxPause::setVisible(bool visible) {
    // The base call comes first; hiding needs no refresh, since the next showing reads the volumes
    // again.
    engine::Node::setVisible(visible);
    if (visible) {
        updateState(_music, kWhichMusic);
        updateState(_sound, kWhichSound);
    }
}

void BoxPause::updateState(WButtonSprite* button, int which) {
    if (!button) {
        return;
    }
    // The same exact test as in toggled(): at 0.5 the picture is "off" and the next press gives 1,
    // so picture and press agree.
    const bool on = volumeOf(which) == 1.0f;
    const char* picture = which == kWhichMusic
                              ? (on ? "button/btn_music_on2.png" : "button/btn_music_off2.png")
                              : (on ? "button/btn_sound_on2.png" : "button/btn_sound_off2.png");
    button->setFrame(picture, "", true);
}

void BoxPause::setCallbacks(Callback help, Callback replay, Callback resume, Callback menu) {
    // All four are overwritten, so passing an empty callback uninstalls that one; the close
    // callback stays as it was.
    _helpCallback = std::move(help);
    _replayCallback = std::move(replay);
    _resumeCallback = std::move(resume);
    _menuCallback = std::move(menu);
}

void BoxPause::pressResume() {
    // With neither callback installed, _call gets an empty function and nothing happens.
    _call(_resumeCallback ? _resumeCallback : _closeCallback);
}
