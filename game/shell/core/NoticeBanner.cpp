/*
 * Shows one line of text on a strip that is built once and reused for each notice. init creates
 * the strip and label hidden; show fits the strip to the text, then restarts a sequence of fade
 * in, hold, fade out and hide. Visibility is the only record of whether a notice is up.
 */
#include "game/shell/core/NoticeBanner.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr float kFontSize = 26;
constexpr float kSideMargin = 40;
constexpr float kPadding = 18;
// Above the game's bottom buttons and the special-item badge.
constexpr float kHeightShare = 0.22f;

}  // namespace

NoticeBanner* NoticeBanner::create(const engine::Size& area) {
    return engine::makeAutoreleased<NoticeBanner>(area);
}

bool NoticeBanner::init() {
    engine::Node::init();
    const engine::Size area = _area;
    setCascadeOpacityEnabled(true);
    setVisible(false);
    _strip = engine::LayerColor::create(engine::Color4B(20, 10, 0, 200));
    addChild(_strip);
    const float width = area.width - 2 * kSideMargin;
    // The label wraps inside the padding: for an area 640 wide the strip is 560 and the text 524.
    _text =
        engine::Label::createWithTTF("", kFont, kFontSize, engine::Size(width - 2 * kPadding, 0),
                                     engine::TextHAlignment::Center);
    _text->setMaxLines(2);
    _text->setTextColor(engine::Color4B(255, 240, 200, 255));
    addChild(_text, 1);
    return true;
}

void NoticeBanner::show(const std::string& text) {
    // The text is set before its size is read, because the strip's height follows from it: a text
    // 30 high gives a strip of 66.
    _text->setString(text);
    const engine::Size line = _text->getContentSize();
    const float width = _area.width - 2 * kSideMargin;
    const float height = line.height + 2 * kPadding;
    const float bottom = _area.height * kHeightShare;
    _strip->changeWidthAndHeight(width, height);
    _strip->setPosition(kSideMargin, bottom);
    _text->setPosition(_area.width / 2, bottom + height / 2);

    // Ends the previous notice's sequence, whose closing Hide would otherwise cut the new one
    // short.
    stopAllActions();
    setVisible(true);
    setOpacity(0);
    runAction(engine::Sequence::create(
        {engine::FadeTo::create(kFadeSeconds, 255), engine::DelayTime::create(kShownSeconds),
         engine::FadeTo::create(kFadeSeconds, 0), engine::Hide::create()}));
}

std::string NoticeBanner::shownText() const {
    return isVisible() ? _text->getString() : std::string();
}
