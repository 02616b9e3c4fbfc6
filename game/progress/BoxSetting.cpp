/*
 * Builds the settings dialog as one panel carrying two pages, and moves between them by changing
 * visibility rather than by creating or removing nodes. The switches hold no on/off state of their
 * own: both the picture and the effect of a press come from the volume that SettingController
 * reports at that moment. A press therefore writes the new volume first and then has the picture
 * chosen again from the settings. The node tree is built once in init, and showPage relies on it
 * being there.
 */
#include "game/progress/BoxSetting.h"

#include "engine/base/Ref.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/progress/ComfortPage.h"
#include "game/progress/SettingController.h"

namespace {

constexpr const char* kButtonSound = "sound/snd_button.mp3";

struct SwitchPictures {
    const char* on;
    const char* off;
};

SwitchPictures picturesOf(int which) {
    return which == BoxSetting::kMusic
               ? SwitchPictures{"button/btn_music_on.png", "button/btn_music_off.png"}
               : SwitchPictures{"button/btn_sound_on.png", "button/btn_sound_off.png"};
}

// Asks the settings each time and caches nothing, so a volume changed from another screen counts
// at the next press or refresh. Any which other than kMusic is read as the sound volume.
float volumeOf(int which) {
    auto* settings = SettingController::getInstance();
    return which == BoxSetting::kMusic ? settings->getVolumeBackground()
                                       : settings->getVolumeSound();
}

void playButtonSound() {
    WAudioControl::getInstance()->playEffectSound(kButtonSound, false, nullptr);
}

engine::Label* wordAt(const std::string& text, float x, float y) {
    auto* label =
        WLabel::createWithTTF(text, "font/Riffic Free Medium.ttf", 28, engine::Size(),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->enableOutline(engine::Color4B(40, 40, 60, 255), 2);
    label->setPosition(x, y);
    return label;
}

}  // namespace

BoxSetting* BoxSetting::create() {
    return engine::makeAutoreleased<BoxSetting>();
}

bool BoxSetting::init() {
    // When the base class fails, init leaves before building anything, so the child pointers stay
    // null.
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

    // Places a switch dx to the side of the panel's middle; the words below use the same offsets
    // of -100 and 100, so move both together. The "off" picture only gives the button a frame to
    // start with, and updateState picks the right one at the end of init.
    auto makeSwitch = [&](int which, float dx) {
        auto* button = WButtonSprite::create(picturesOf(which).off, "");
        button->setPosition(panel.width / 2 + dx, panel.height / 2 + 10);
        button->setScale(1.1f);
        // The handler runs long after init has returned, so it copies which instead of referring
        // to it.
        button->setOnTouchFunc([this, which] { _toggle(which); });
        _panel->addChild(button);
        return button;
    };
    _musicButton = makeSwitch(kMusic, -100);
    _soundButton = makeSwitch(kSound, 100);

    // The first page: the two switches, each named in words, and the way to the second.
    _volumes = engine::Node::create();
    _panel->addChild(_volumes);
    _volumes->addChild(wordAt("MUSIC", panel.width / 2 - 100, panel.height / 2 - 70));
    _volumes->addChild(wordAt("SOUND", panel.width / 2 + 100, panel.height / 2 - 70));
    _moreButton = WButtonSprite::create("button/btn_next.png", "");
    _moreButton->setEffect(WButtonSprite::kEffectTint, 1.0f);
    _moreButton->setScale(0.6f);
    _moreButton->setPosition(panel.width - 50, 40);
    _moreButton->setOnTouchFunc([this] {
        showPage(kComfortPage);
        playButtonSound();
    });
    _volumes->addChild(_moreButton);
    engine::Label* moreWord = wordAt("COMFORT", panel.width - 85, 40);
    // With the anchor at the right edge, x marks where the word ends, so longer text grows to the
    // left, away from the button.
    moreWord->setAnchorPoint(engine::Vec2(1, 0.5f));
    _volumes->addChild(moreWord);

    _comfortPage = ComfortPage::create(panel);
    // No sound is played here because the page's own back button plays it; the button leading
    // there plays its sound in its handler above.
    _comfortPage->setBackCallback([this] { showPage(kVolumesPage); });
    // Starts hidden, so a new dialog shows its volumes without a call to showPage.
    _comfortPage->setVisible(false);
    _panel->addChild(_comfortPage);

    _closeButton = WButtonSprite::create("button/btn_close.png", "");
    _closeButton->setEffect(WButtonSprite::kEffectTint, 1.0f);
    const engine::Size close = _closeButton->getContentSize();
    // Half the button's size is added to the margin: a button 60 wide on a panel 500 wide gets x =
    // 500 - 20 - 30 = 450.
    _closeButton->setPosition(panel.width - 20 - close.width / 2,
                              panel.height - 10 - close.height / 2);
    _closeButton->setOnTouchFunc([this] {
        // The callback is optional; calling an empty std::function would throw.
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

void BoxSetting::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    // Before init has made the switches, showPage would go through null pointers, so an early call
    // only sets the node's own visibility.
    if (visible && _musicButton != nullptr) {
        // The dialog always opens on its volumes.
        showPage(kVolumesPage);
        updateState(_musicButton, kMusic);
        updateState(_soundButton, kSound);
    }
}

void BoxSetting::showPage(int page) {
    // Any value other than kComfortPage, even an unknown one, selects the volumes, so one of the
    // two pages is always chosen.
    const bool volumes = page != kComfortPage;
    for (engine::Node* node : {static_cast<engine::Node*>(_musicButton),
                               static_cast<engine::Node*>(_soundButton), _volumes}) {
        node->setVisible(volumes);
    }
    _comfortPage->setVisible(!volumes);
    if (!volumes) {
        // The values may have changed since the page was last shown, so its texts are read again
        // on each way in.
        _comfortPage->refresh();
    }
}

void BoxSetting::updateState(WButtonSprite* button, int which) {
    if (button == nullptr) {
        return;
    }
    const SwitchPictures pictures = picturesOf(which);
    // The test is for exactly 1.0: a volume of 0.5 gives the "off" picture, just as 0.0 does.
    button->setFrame(volumeOf(which) == 1.0f ? pictures.on : pictures.off, "", true);
}

void BoxSetting::_toggle(int which) {
    // Decided from the stored volume, not from the picture. From 0.5 a first press goes to 1.0,
    // the next to 0.0, and from then on it alternates.
    const float volume = volumeOf(which) == 1.0f ? 0.0f : 1.0f;
    auto* settings = SettingController::getInstance();
    if (which == kMusic) {
        settings->setVolumeBackground(volume);
        // Has to follow the write, since updateState reads the volume back from the settings.
        updateState(_musicButton, kMusic);
    } else {
        settings->setVolumeEffect(volume);
        updateState(_soundButton, kSound);
    }
    playButtonSound();
}
