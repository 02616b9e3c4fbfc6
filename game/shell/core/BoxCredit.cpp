/*
 * Builds the credits dialog in one pass: the panel's size fixes the scroll area, the area's width
 * wraps the text, and the wrapped text's height sets how far the view scrolls. Text taller than
 * the area also gets a fade at the bottom edge, which follows the scroll position through a
 * callback. The close button only calls the stored close callback, so hiding the dialog is left to
 * whoever set it.
 */
#include "game/shell/core/BoxCredit.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WFile.h"
#include "game/libs/WSprite.h"
#include "game/shell/core/ShellButtons.h"

namespace {

constexpr float kTextLeft = 110;
constexpr float kTextBottom = 80;
// Taken off the panel's width and height: 190 less the left inset of 110 leaves 80 free at the
// right, and 150 less the bottom inset of 80 leaves 70 free above.
constexpr float kTextNarrower = 190;
constexpr float kTextLower = 150;
constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr float kFontSize = 25;

}  // namespace

BoxCredit* BoxCredit::create() {
    return engine::makeAutoreleased<BoxCredit>();
}

bool BoxCredit::init() {
    engine::Node::init();
    WSprite* panel =
        ShellButtons::addDialogPanel(this, "dialog/dialog_neugame.png", "dialog/title_credit.png");
    const engine::Size size = panel->getContentSize();

    const engine::Size area(std::max(0.0f, size.width - kTextNarrower),
                            std::max(0.0f, size.height - kTextLower));
    _scroll = engine::ScrollView::create();
    _scroll->setDirection(engine::ScrollView::Direction::Vertical);
    _scroll->setContentSize(area);
    _scroll->setPosition(kTextLeft, kTextBottom);
    _scroll->setBounceEnabled(true);
    _scroll->setClippingEnabled(true);
    _scroll->setScrollBarEnabled(false);
    panel->addChild(_scroll);

    // Height 0 leaves the label free to grow with its wrapped lines; the measured height is used
    // below.
    _text = engine::Label::createWithTTF(WFile::getContentFile(kCreditFile), kFont, kFontSize,
                                         engine::Size(area.width, 0), engine::TextHAlignment::Left,
                                         engine::TextVAlignment::Top);
    _text->setTextColor(engine::Color4B(211, 106, 10, 255));
    _text->setAnchorPoint(engine::Vec2(0, 1));
    // At least the area's height, so that a short text, hung by its top left corner, starts at the
    // top of the view and not at its bottom.
    const float inner = std::max(area.height, _text->getContentSize().height);
    _scroll->setInnerContainerSize(engine::Size(area.width, inner));
    _text->setPosition(0, inner);
    _scroll->addChild(_text);
    _scroll->jumpToTop();
    if (inner > area.height) {
        _addMoreBelow(panel, area);
    }

    auto* close = ShellButtons::menuButton("button/btn_close.png", [this] {
        if (_closeCallback) {
            // A copy, so that the function being run stays alive even if the call replaces the
            // stored one or releases the dialog.
            Callback copy = _closeCallback;
            copy();
        }
    });
    close->setPosition(size.width - 20, size.height - 10);
    panel->addChild(close);
    return true;
}

void BoxCredit::_addMoreBelow(engine::Node* panel, const engine::Size& area) {
    // The view has no scroll bar: the text melting into the panel at the bottom edge says
    // there is more of it, until the end has scrolled into view.
    _moreBelow = engine::Node::create();
    _moreBelow->setPosition(kTextLeft, kTextBottom);
    // Twelve strips, each 5 high, thin out upwards: strip 0 at y 0 has opacity 255, strip 6 at y
    // 30 has 127, strip 11 at y 55 has 21.
    for (int i = 0; i < kFadeSteps; ++i) {
        const float from = static_cast<float>(i) / kFadeSteps;
        auto opacity = static_cast<std::uint8_t>(255 * (1 - from));
        auto* strip = engine::LayerColor::create(engine::Color4B(255, 243, 214, opacity),
                                                 area.width, kFadeHeight / kFadeSteps);
        strip->setPosition(0, kFadeHeight * from);
        _moreBelow->addChild(strip);
    }
    // Order 1 draws the strips over the scroll view, which was added without an order.
    panel->addChild(_moreBelow, 1);
    _scroll->setScrollCallback([this](engine::ScrollView* view) {
        // Just short of 100, so the end need not be hit exactly; scrolling back up shows the fade
        // again.
        _moreBelow->setVisible(view->getScrolledPercent() < 99.5f);
    });
}
