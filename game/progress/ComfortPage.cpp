/*
 * Lays out one row per Line value, each with a caption, a plate to press and a text showing the
 * current choice. The page keeps no copy of the choices: a press goes through stepOn, which
 * changes the shared ComfortSettings, and refresh then reads the texts back through valueOf. The
 * Line number ties it all together, serving as row position, as index into both vectors and as the
 * case in each switch. Leaving the page is left to the owner through the back callback.
 */
#include "game/progress/ComfortPage.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/progress/SettingController.h"

namespace {

constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr const char* kValuePlate = "dialog/box_small.png";
constexpr float kPlateScale = 0.42f;
constexpr float kLineGap = 58;

// Returns a reference to the one set of choices that SettingController holds, so a change made
// through it is seen by whoever reads them there.
ComfortSettings& comfort() {
    return SettingController::getInstance()->comfort();
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

engine::Label* textOf(const std::string& text, float size, engine::TextHAlignment align) {
    auto* label = WLabel::createWithTTF(text, kFont, size, engine::Size(), align,
                                        engine::TextVAlignment::Center);
    label->enableOutline(engine::Color4B(40, 40, 60, 255), 2);
    return label;
}

}  // namespace

// The size goes in through the constructor because init already needs it to place the rows.
ComfortPage* ComfortPage::create(const engine::Size& panel) {
    return engine::makeAutoreleased<ComfortPage>(panel);
}

bool ComfortPage::init() {
    if (!engine::Node::init()) {
        return false;
    }
    const engine::Size panel = _panel;
    const float top = panel.height - 95;
    // Rows go downwards from the top: on a panel 480 high they sit at y = 385, 327, 269, 211 and
    // 153. A new Line before kLineCount gets a row by itself, 58 further down, so check that it
    // stays clear of the back button at y = 40.
    for (int i = 0; i < kLineCount; ++i) {
        const auto line = static_cast<Line>(i);
        const float y = top - kLineGap * static_cast<float>(i);
        engine::Label* caption = textOf(captionOf(line), 28, engine::TextHAlignment::Left);
        // Anchored at the left edge, so captions of different lengths all begin at x = 50.
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setPosition(50, y);
        addChild(caption);

        auto* button = WButtonSprite::create(kValuePlate, "");
        button->setEffect(WButtonSprite::kEffectTint, 1.0f);
        button->setScale(kPlateScale);
        button->setPosition(panel.width - 175, y);
        // line is copied into the handler, which outlives this pass of the loop. The step has to
        // come before refresh, or the label would keep showing the old choice.
        button->setOnTouchFunc([this, line] {
            stepOn(line);
            refresh();
            WAudioControl::getInstance()->playEffectSound("sound/snd_button.mp3", false, nullptr);
        });
        addChild(button);
        // The value is drawn over the plate, not inside it, so the plate's scale leaves the
        // text its size.
        engine::Label* value = textOf("", 30, engine::TextHAlignment::Center);
        value->setPosition(button->getPosition());
        addChild(value, 1);
        // Both vectors are filled in Line order, which getButton, getValueLabel and refresh depend
        // on when they use a Line as the index.
        _buttons.push_back(button);
        _values.push_back(value);
    }
    _backButton = WButtonSprite::create("button/btn_pre.png", "");
    _backButton->setEffect(WButtonSprite::kEffectTint, 1.0f);
    _backButton->setScale(0.6f);
    _backButton->setPosition(50, 40);
    _backButton->setOnTouchFunc([this] {
        // Without a callback the press only makes its sound; the page does not hide itself.
        if (_back) {
            _back();
        }
        WAudioControl::getInstance()->playEffectSound("sound/snd_button.mp3", false, nullptr);
    });
    addChild(_backButton);
    engine::Label* backWord = textOf("BACK", 26, engine::TextHAlignment::Left);
    backWord->setAnchorPoint(engine::Vec2(0, 0.5f));
    backWord->setPosition(85, 40);
    addChild(backWord);
    refresh();
    return true;
}

// Changes only the texts of existing labels, so it can be called as often as needed, but before
// init it finds no labels and does nothing.
void ComfortPage::refresh() {
    for (std::size_t i = 0; i < _values.size(); ++i) {
        _values[i]->setString(valueOf(static_cast<Line>(i)));
    }
}

std::string ComfortPage::captionOf(Line line) {
    switch (line) {
        case kReducedMotion:
            return "REDUCED MOTION";
        case kCascadeSpeed:
            return "CASCADE SPEED";
        case kGentleClock:
            return "GENTLE CLOCK";
        case kIdleHint:
            return "HINT BY ITSELF";
        case kQuestHint:
            return "QUEST HINT";
        // kLineCount is a count, not a row, and ends in the empty text. As there is no default
        // case, a compiler that checks enum switches can point out a Line without a caption.
        case kLineCount:
            break;
    }
    return "";
}

std::string ComfortPage::valueOf(Line line) {
    const ComfortSettings& settings = comfort();
    switch (line) {
        case kReducedMotion:
            return onOff(settings.reducedMotion());
        case kCascadeSpeed:
            return ComfortSettings::nameOf(settings.cascadeSpeed());
        case kGentleClock:
            return onOff(settings.gentleClock());
        case kIdleHint:
            // Zero means the hint never comes by itself, so it reads "OFF" rather than "0 S"; 5
            // reads "5 S".
            return settings.idleHintSeconds() == 0
                       ? "OFF"
                       : std::to_string(settings.idleHintSeconds()) + " S";
        case kQuestHint:
            return onOff(settings.questHint());
        case kLineCount:
            break;
    }
    return "";
}

void ComfortPage::stepOn(Line line) {
    ComfortSettings& settings = comfort();
    switch (line) {
        case kReducedMotion:
            settings.setReducedMotion(!settings.reducedMotion());
            return;
        case kCascadeSpeed: {
            // The enum's numbers are half steps and follow one another, so adding one gives the
            // next speed: 2, 3, 4, then back to 2. A speed added outside this run needs the wrap
            // changed too.
            const int halves = static_cast<int>(settings.cascadeSpeed());
            settings.setCascadeSpeed(
                static_cast<ComfortSettings::CascadeSpeed>(halves >= 4 ? 2 : halves + 1));
            return;
        }
        case kGentleClock:
            settings.setGentleClock(!settings.gentleClock());
            return;
        case kIdleHint: {
            const auto choices = ComfortSettings::idleHintChoices();
            auto at = std::find(choices.begin(), choices.end(), settings.idleHintSeconds());
            // Moves to the next choice and wraps after the last: 0, 5, 10, 20, then 0 again. A
            // value not in the list starts over at the first; testing for that before at + 1 keeps
            // the iterator within the range.
            at = (at == choices.end() || at + 1 == choices.end()) ? choices.begin() : at + 1;
            settings.setIdleHintSeconds(*at);
            return;
        }
        case kQuestHint:
            settings.setQuestHint(!settings.questHint());
            return;
        case kLineCount:
            return;
    }
}
