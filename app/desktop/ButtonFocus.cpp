/*
 * Moves a focus outline between the buttons on screen by keyboard and turns a pick into a tap at
 * the focused button's centre. The focus is remembered as a point, not as a button pointer, so
 * each key looks its button up again among those ButtonFinder reports as pressable. onKey first
 * gives way to a board that takes the keys and to a disabled dispatcher, then finds the current
 * button and either taps it or looks for a neighbour. _show and _hide change the outline and the
 * remembered point together.
 */
#include "app/desktop/ButtonFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/desktop/ShownGame.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "game/libs/WButtonSprite.h"
#include "game/play/GameScene.h"
#include "game/shell/core/ButtonFinder.h"

namespace tessaro::desktop {
namespace {

engine::EventDispatcher& dispatcher() {
    return *engine::Director::getInstance()->getEventDispatcher();
}

// A button counts as the one in focus while it stands this close to where the focus was.
constexpr float kSamePlace = 24;
// Above everything the game draws, dialogs included.
constexpr int kOutlineOrder = 100000;

struct Step {
    engine::KeyCode key;
    engine::Vec2 way;
};
// Design points count upwards, as on the screen.
constexpr Step kSteps[] = {{engine::KeyCode::Left, {-1, 0}},
                           {engine::KeyCode::Right, {1, 0}},
                           {engine::KeyCode::Up, {0, 1}},
                           {engine::KeyCode::Down, {0, -1}}};

// Null when no centre lies closer than `within`. The comparison is strict, so a button exactly at
// the limit misses, and of two equally near the earlier in the list wins.
WButtonSprite* nearest(const std::vector<WButtonSprite*>& buttons, const engine::Vec2& at,
                       float within) {
    WButtonSprite* best = nullptr;
    float bestDistance = within;
    for (WButtonSprite* button : buttons) {
        const float d = ButtonFinder::centreOf(button).distance(at);
        if (d < bestDistance) {
            best = button;
            bestDistance = d;
        }
    }
    return best;
}

// The next button from `at` the way of `way`: ahead of it, the nearest, with a sideways step
// counting twice as far as one straight ahead.
WButtonSprite* nextThatWay(const std::vector<WButtonSprite*>& buttons, const engine::Vec2& at,
                           const engine::Vec2& way) {
    WButtonSprite* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (WButtonSprite* button : buttons) {
        const engine::Vec2 offset = ButtonFinder::centreOf(button) - at;
        const float ahead = offset.x * way.x + offset.y * way.y;
        // This drops the focused button itself (offset 0) and those almost level with it: for
        // Right, a button 10 to the right and 80 above is skipped, as 10 is under 12.
        if (ahead <= kSamePlace / 2) {
            continue;
        }
        // `way` has length 1, so this is the plain sideways distance. For Right, an offset of
        // (100, 30) costs 100 + 60 = 160 and loses to (150, 0), which costs 150.
        const float aside = std::fabs(offset.x * way.y - offset.y * way.x);
        const float cost = ahead + 2 * aside;
        if (cost < bestCost) {
            best = button;
            bestCost = cost;
        }
    }
    return best;
}

// A board in play takes the arrows itself.
bool boardHasTheKeys() {
    GameScene* game = shownGame();
    return game && game->getBoard() && boardTakesKeys(*game);
}

}  // namespace

ButtonFocus::ButtonFocus() : _listener(engine::EventListenerKeyboard::create()) {
    // The callback holds `this`, so the destructor has to take the listener off the dispatcher.
    _listener->onKeyPressed = [this](engine::KeyCode key, engine::Event*) { onKey(key); };
    dispatcher().addEventListenerWithFixedPriority(_listener.get(), -1);
}

ButtonFocus::~ButtonFocus() {
    dispatcher().removeEventListener(_listener.get());
    _hide();
}

WButtonSprite* ButtonFocus::focused() const {
    return _at ? nearest(ButtonFinder::pressable(), *_at, kSamePlace) : nullptr;
}

bool ButtonFocus::onKey(engine::KeyCode key) {
    const bool picks = key == engine::KeyCode::Space || key == engine::KeyCode::Enter;
    const Step* step = nullptr;
    for (const Step& s : kSteps) {
        // `s` refers into the static table, so the pointer stays valid after the loop.
        step = s.key == key ? &s : step;
    }
    if ((!picks && !step) || boardHasTheKeys() || !dispatcher().isEnabled()) {
        return false;
    }
    const std::vector<WButtonSprite*> buttons = ButtonFinder::pressable();
    if (buttons.empty()) {
        _hide();
        return false;
    }
    WButtonSprite* current = focused();
    // This also covers a focused button that has gone or moved away: even Space or Enter then only
    // shows the focus and presses nothing.
    if (!current) {
        // The first key only shows the focus, on the first button in reading order.
        _show(buttons.front());
        return true;
    }
    if (picks) {
        // Read once, so both halves of the tap land on one point; `current` is not used after the
        // touch, which may change the screen.
        const engine::Vec2 centre = ButtonFinder::centreOf(current);
        dispatcher().dispatchTouchAtDesignPoint(engine::EventTouch::Code::Began, kTouchId, centre);
        dispatcher().dispatchTouchAtDesignPoint(engine::EventTouch::Code::Ended, kTouchId, centre);
        return true;
    }
    // `step` is not null here: a key that neither picks nor steps has already returned.
    if (WButtonSprite* next = nextThatWay(buttons, ButtonFinder::centreOf(current), step->way)) {
        _show(next);
    } else {
        // With nothing further that way, showing the same button again refreshes the remembered
        // point and the outline if it has moved slightly.
        _show(current);
    }
    return true;
}

void ButtonFocus::_show(WButtonSprite* button) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    if (!_outline || _outline->getParent() != scene) {
        // _hide also clears `_at`, so the new point must be stored after it.
        _hide();
        _outline = engine::DrawNode::create();
        _outline->setName(kName);
        scene->addChild(_outline.get(), kOutlineOrder);
    }
    _at = ButtonFinder::centreOf(button);
    auto* outline = static_cast<engine::DrawNode*>(_outline.get());
    outline->clear();
    const engine::Size size = button->getContentSize();
    const engine::Vec2 low = button->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = button->convertToWorldSpace(engine::Vec2(size.width, size.height));
    // A negative inset grows the frame: a button from 100 to 200 gets lines at 96 and 204, then at
    // 98 and 202.
    for (float inset : {-4.0f, -2.0f}) {
        outline->drawRect(
            engine::Vec2(std::min(low.x, high.x) + inset, std::min(low.y, high.y) + inset),
            engine::Vec2(std::max(low.x, high.x) - inset, std::max(low.y, high.y) - inset),
            engine::Color4F(1, 0.95f, 0.4f, 1));
    }
    engine::Director::getInstance()->markDirty();
}

void ButtonFocus::_hide() {
    if (_outline) {
        _outline->removeFromParent();
        _outline.reset();
    }
    _at.reset();
}

}  // namespace tessaro::desktop
