/*
 * Shows a small settings dialog with one switch for music and one for sound. The volumes live in
 * SettingController; a press writes 0 or 1 there through _toggle, and updateState reads the value
 * back to choose the picture. The box keeps no copy of its own, so the pictures must be refreshed
 * whenever a volume may have changed.
 */
#include "game/progress/BoxSetting.h"

#include "engine/base/Ref.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/progress/SettingController.h"

namespace {

constexpr const char* kButtonSound = "sound/snd_button.mp3";

struct SwitchPictures {
    const char* on;
    const char* off;
};

// Anything other than kMusic counts as sound, here and in volumeOf.
SwitchPictures picturesOf(int which) {
    return which == BoxSetting::kMusic
               ? SwitchPictures{"button/btn_music_on.png", "button/btn_music_off.png"}
               : SwitchPictures{"button/btn_sound_on.png", "button/btn_sound_off.png"};
}

float volumeOf(int which) {
    auto* settings = SettingController::getInstance();
    return which == BoxSetting::kMusic ? settings->getVolumeBackground()
                                       : settings->getVolumeSound();
}

void playButtonSound() {
    WAudioControl::getInstance()->playEffectSound(kButtonSound, false, nullptr);
}

}  // namespace

BoxSetting* BoxSetting::create() {
    return engine::makeAutoreleased<BoxSetting>();
}

bool BoxSetting::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // The panel takes the touches that land on it, so nothing behind reacts.
    _panel = WSprite::create("dialog/dialog_small.png");
    _panel->setOnTouchFunc([] {});
    _panel->registerTouch();
    addChild(_panel);
    const engine::Size panel = _panel->getContentSize();

    auto* title = WSprite::create("dialog/box_title.png");
    title->setPosition(panel.width / 2, panel.height + 40);
    _panel->addChild(title, -1);
    auto* titleText = WSprite::create("text/title_setting.png");
    const engine::Size plate = title->getContentSize();
    titleText->setPosition(plate.width / 2, plate.height / 2);
    title->addChild(titleText);

    // The helper captures init's locals by reference and is used only within init. The touch
    // handler outlives it and therefore copies `which`.
    auto makeSwitch = [&](int which, float dx) {
        auto* button = WButtonSprite::create(picturesOf(which).off, "");
        button->setPosition(panel.width / 2 + dx, panel.height / 2 + 10);
        button->setScale(1.1f);
        button->setOnTouchFunc([this, which] { _toggle(which); });
        _panel->addChild(button);
        return button;
    };
    _musicButton = makeSwitch(kMusic, -100);
    _soundButton = makeSwitch(kSound, 100);

    _closeButton = WButtonSprite::create("button/btn_close.png", "");
    _closeButton->setEffect(WButtonSprite::kEffectTint, 1.0f);
    const engine::Size close = _closeButton->getContentSize();
    // Places the button by its edges, 20 from the right and 10 from the top: 60 wide on a panel of
    // 500, its centre is at 450.
    _closeButton->setPosition(panel.width - 20 - close.width / 2,
                              panel.height - 10 - close.height / 2);
    _closeButton->setOnTouchFunc([this] {
        if (_closeCallback) {
            _closeCallback();
        }
        playButtonSound();
    });
    _panel->addChild(_closeButton);

    updateState(_musicButton, kMusic);
    updateState(_soundButton, kSound);
    return true;
}

// Volumes may change while the box is hidden, so showing it reads them again. The null check
// covers a call made before init has created the switches.
void BoxSetting::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    if (visible && _musicButton != nullptr) {
        updateState(_musicButton, kMusic);
        updateState(_soundButton, kSound);
    }
}

void BoxSetting::updateState(WButtonSprite* button, int which) {
    if (button == nullptr) {
        return;
    }
    const SwitchPictures pictures = picturesOf(which);
    // Only exactly 1 shows as on; a volume of 0.5 shows as off.
    button->setFrame(volumeOf(which) == 1.0f ? pictures.on : pictures.off, "", true);
}

void BoxSetting::_toggle(int which) {
    // Uses the same test as the picture, so a switch shown as off always turns on: 0.5 becomes 1,
    // and only 1 becomes 0.
    const float volume = volumeOf(which) == 1.0f ? 0.0f : 1.0f;
    auto* settings = SettingController::getInstance();
    if (which == kMusic) {
        settings->setVolumeBackground(volume);
        updateState(_musicButton, kMusic);
    } else {
        settings->setVolumeEffect(volume);
        updateState(_soundButton, kSound);
    }
    playButtonSound();
}
