/*
 * Owns the layer above the screens: the dialogs, the dim behind them, the wait marker, the notice
 * banner and the special-item badge. A static table says how to build each dialog and what the
 * back key does to it, while the host's slots hold the dialogs built so far. Showing fills a slot
 * on demand and slides the dialog in; hiding slides it out, and the end of that action empties the
 * slot. A node's tag carries its wanted state (1 shown, 0 leaving), which the queries and the dim
 * rely on while animations are still running.
 */
#include "game/shell/core/TopLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/libs/WDesign.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WSprite.h"
#include "game/progress/SettingController.h"
#include "game/shell/core/ActionCustom.h"
#include "game/shell/core/BoxCredit.h"
#include "game/shell/core/BoxHelp.h"
#include "game/shell/core/BoxPause.h"
#include "game/shell/core/NoticeBanner.h"

namespace {

bool reducedMotion() {
    return SettingController::getInstance()->comfort().reducedMotion();
}

// Indexed by the Dialog value, and dialogNamed turns an index back into a Dialog, so the order
// here must follow the enum.
constexpr const char* kDialogNames[TopLayer::kDialogCount] = {"settings",     "help",   "pause",
                                                              "achievements", "credit", "newgame"};

constexpr const char* kBadgePicture = "ingame/special.png";
constexpr const char* kBadgeFont = "number/font_1.fnt";
// The two resting points are 200 apart, the same as kBadgeTravel, so a badge at the outer one has
// its full way to go.
const engine::Vec2 kBadgeOut(-100, 120);
const engine::Vec2 kBadgeIn(100, 120);
constexpr float kBadgeTravel = 200;
constexpr float kCountUpSeconds = 0.2f;
constexpr float kBadgeHoldSeconds = 0.5f;
constexpr float kBadgeFadeSeconds = 0.3f;

std::size_t indexOf(TopLayer::Dialog dialog) {
    return static_cast<std::size_t>(dialog);
}

// A dialog of the host's own, its close control hiding it again.
template <typename Box>
TopLayer::DialogFactory ownDialog() {
    // The host's close function goes in as the close callback, so the dialog needs no knowledge of
    // the host; a later setCloseCallback replaces it.
    return [](std::function<void()> close) {
        Box* box = Box::create();
        box->setCloseCallback(std::move(close));
        return box;
    };
}

}  // namespace

// The host's own dialogs are there from the start; the back key resumes a paused game and leaves
// help the way its back button does (the game sends it back to the pause dialog).
std::array<TopLayer::DialogKind, TopLayer::kDialogCount>& TopLayer::kinds() {
    // Built on first use and shared by the whole program, so registrations outlast a destroyed
    // host. The kinds not filled in here have an empty factory until registerDialog supplies one;
    // showing such a dialog just logs and returns.
    static std::array<DialogKind, kDialogCount> table = [] {
        std::array<DialogKind, kDialogCount> own;
        own[indexOf(Dialog::Pause)] = {ownDialog<BoxPause>(), [](engine::Node* dialog) {
                                           static_cast<BoxPause*>(dialog)->pressResume();
                                       }};
        own[indexOf(Dialog::Help)] = {ownDialog<BoxHelp>(), [](engine::Node* dialog) {
                                          static_cast<BoxHelp*>(dialog)->close();
                                      }};
        own[indexOf(Dialog::Credit)] = {ownDialog<BoxCredit>(), {}};
        return own;
    }();
    return table;
}

engine::RefPtr<TopLayer>& TopLayer::instance() {
    static engine::RefPtr<TopLayer> host;
    return host;
}

std::function<int()>& TopLayer::stock() {
    static std::function<int()> source;
    return source;
}

void TopLayer::registerDialog(Dialog dialog, DialogFactory factory, BackAction back) {
    // Replaces the whole entry, back action included, so leaving that empty makes the back key
    // simply hide the dialog. A dialog already built stays in its slot; the new factory is used
    // once that slot is empty.
    kinds()[indexOf(dialog)] = {std::move(factory), std::move(back)};
}

void TopLayer::setSpecialStock(std::function<int()> source) {
    stock() = std::move(source);
}

const char* TopLayer::nameOf(Dialog dialog) {
    return kDialogNames[indexOf(dialog)];
}

std::optional<TopLayer::Dialog> TopLayer::dialogNamed(const std::string& name) {
    for (int i = 0; i < kDialogCount; ++i) {
        if (name == kDialogNames[i]) {
            return static_cast<Dialog>(i);
        }
    }
    return std::nullopt;
}

TopLayer* TopLayer::getInstance() {
    auto& host = instance();
    if (!host) {
        auto* layer = new TopLayer();
        layer->autorelease();
        // Stored before init runs, so that a getInstance call made during init finds this host
        // instead of building a second one.
        host = layer;
        layer->init();
    }
    return host.get();
}

bool TopLayer::hasInstance() {
    return instance() != nullptr;
}

// Actions are stopped before the slots are emptied because their callbacks hold a plain pointer to
// the host. Does nothing when there is no host; the next getInstance builds a fresh one.
void TopLayer::destroyInstance() {
    auto& host = instance();
    if (host) {
        host->stopAllActions();
        for (auto& slot : host->_slots) {
            if (slot) {
                slot->stopAllActions();
                slot.reset();
            }
        }
        host->_dropBadge();
        host->removeFromParent();
        host.reset();
    }
}

bool TopLayer::init() {
    engine::Node::init();
    _size = WDesign::getDeviceSize();
    setContentSize(_size);

    _layerColor = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), _size.width,
                                             _size.height);
    _layerColor->setTag(1);
    addChild(_layerColor, 0);
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Claims touches for as long as the dim has some opacity, so what lies below stays blocked
    // during the fade-out too, until the opacity reaches 0.
    blocker->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        return _layerColor->isVisible() && _layerColor->getOpacity() != 0;
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(blocker, _layerColor);
    _blocker = blocker;

    _waitMarker = engine::Sprite::create();
    _waitMarker->setPosition(_size.width / 2, _size.height / 2);
    _waitMarker->setVisible(false);
    addChild(_waitMarker, 0, kWaitMarkerTag);

    _notice = NoticeBanner::create(_size);
    addChild(_notice, NoticeBanner::kZOrder);

    updateLayerColor();
    // Starting from the current stock means the first badge counts up just what was gained since
    // the host was built. With no source installed the count is 0.
    _integers[kShownCountKey] = stock() ? stock()() : 0;
    return true;
}

void TopLayer::showNotice(const std::string& text) {
    engine::log("notice: %s", text.c_str());
    _notice->show(text);
}

void TopLayer::setVisibleBoxSetting(bool visible, bool second) {
    setVisibleDialog(Dialog::Setting, visible, second);
}
void TopLayer::setVisibleBoxHelp(bool visible, bool second) {
    setVisibleDialog(Dialog::Help, visible, second);
}
void TopLayer::setVisibleBoxPause(bool visible, bool second) {
    setVisibleDialog(Dialog::Pause, visible, second);
}
void TopLayer::setVisibleBoxAchievement(bool visible, bool second) {
    setVisibleDialog(Dialog::Achievement, visible, second);
}
void TopLayer::setVisibleBoxCredit(bool visible, bool second) {
    setVisibleDialog(Dialog::Credit, visible, second);
}
void TopLayer::setVisibleBoxNewGame(bool visible, bool second) {
    setVisibleDialog(Dialog::NewGame, visible, second);
}

void TopLayer::setVisibleAll(bool) {}

// Showing a dialog that is already up, or is on its way out, reuses its node. Hiding one that was
// never built touches no node and just turns the dim off.
void TopLayer::setVisibleDialog(Dialog dialog, bool visible, bool second) {
    if (!second) {
        setVisibleAll(false);
    }
    const std::size_t index = indexOf(dialog);
    engine::RefPtr<engine::Node>& slot = _slots[index];
    // Dialogs wait out of sight above the screen: with a height of 1280 this is y = 2560, and the
    // shown position below is 640 - 64 = 576.
    const engine::Vec2 above(_size.width / 2, 2 * _size.height);
    if (visible) {
        if (!slot) {
            const DialogFactory& factory = kinds()[index].factory;
            engine::Node* built =
                factory ? factory([this, dialog] { setVisibleDialog(dialog, false, false); })
                        : nullptr;
            // Leaves before the dim is switched on; otherwise the screen would go dark and block
            // touches with no dialog to close.
            if (!built) {
                engine::log("TopLayer: no %s dialog in this build", nameOf(dialog));
                return;
            }
            slot = built;
            built->setPosition(above);
            addChild(built, kDialogZOrder);
        }
        engine::Node* node = slot.get();
        node->setTag(1);
        node->setLocalZOrder(kDialogZOrder);
        // Also cancels a leave still running, together with its _hideFinished call, which would
        // otherwise remove the dialog just shown again.
        node->stopAllActions();
        node->setVisible(true);
        const engine::Vec2 shown(_size.width / 2, _size.height / 2 - _size.height / 20);
        // With reduced motion a dialog fades in where it stands, in the slide's time.
        node->setCascadeOpacityEnabled(true);
        if (reducedMotion()) {
            node->setPosition(shown);
            node->setOpacity(0);
            node->runAction(engine::FadeIn::create(kSlideSeconds));
        } else {
            // A fade cut short can leave the node partly transparent, and the slide does not touch
            // opacity, so it is restored here.
            node->setOpacity(255);
            node->runAction(
                engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, shown)));
        }
        // The counter is raised before it is stored, so a shown dialog's order is at least 1 and
        // always beats the 0 that shownDialog starts from.
        _shownOrder[index] = ++_showCount;
        _setVisibleLayerColor(true);
        return;
    }
    if (slot) {
        engine::Node* node = slot.get();
        // The tag drops at once while the node stays visible for the slide, so a leaving dialog no
        // longer counts as shown and the back key passes over it.
        node->setTag(0);
        node->stopAllActions();
        // Both ways end with the node at the point above the screen: the fade jumps there once it
        // is invisible, the slide moves there.
        engine::FiniteTimeAction* leave =
            reducedMotion()
                ? static_cast<engine::FiniteTimeAction*>(engine::Sequence::create(
                      {engine::FadeOut::create(kSlideSeconds), engine::Place::create(above)}))
                : engine::EaseBackIn::create(engine::MoveTo::create(kSlideSeconds, above));
        node->runAction(engine::Sequence::create({
            leave,
            engine::CallFunc::create([this, dialog, node] { _hideFinished(dialog, node); }),
        }));
    }
    _setVisibleLayerColor(false);
}

void TopLayer::_hideFinished(Dialog dialog, engine::Node* node) {
    engine::RefPtr<engine::Node>& slot = _slots[indexOf(dialog)];
    // Acts only if the slot still holds the node that left; a different or empty slot means there
    // is nothing to clean up here.
    if (slot.get() != node) {
        return;
    }
    if (dialog == Dialog::NewGame) {
        // The promotion box keeps what it downloaded for the next showing.
        node->setVisible(false);
        return;
    }
    // The slot keeps the dialog alive until it is off the tree.
    WPoolManager::getInstance()->privateChildrenObject(node);
    node->removeFromParent();
    slot.reset();
}

engine::Node* TopLayer::getDialog(Dialog dialog) const {
    return _slots[indexOf(dialog)].get();
}

bool TopLayer::isShown(Dialog dialog) const {
    const engine::Node* node = getDialog(dialog);
    return node && node->getTag() == 1 && node->isVisible();
}

// Picks the dialog shown last: with pause at order 3 and help at order 4, both still up, help is
// returned. Empty when none is shown.
std::optional<TopLayer::Dialog> TopLayer::shownDialog() const {
    std::optional<Dialog> last;
    unsigned long long order = 0;
    for (int i = 0; i < kDialogCount; ++i) {
        const auto dialog = static_cast<Dialog>(i);
        if (isShown(dialog) && _shownOrder[indexOf(dialog)] > order) {
            order = _shownOrder[indexOf(dialog)];
            last = dialog;
        }
    }
    return last;
}

bool TopLayer::handleBack() {
    const std::optional<Dialog> dialog = shownDialog();
    if (!dialog) {
        // False tells the caller that no dialog took the key. Once a dialog is up the answer is
        // true, whatever its back action does.
        return false;
    }
    const BackAction& back = kinds()[indexOf(*dialog)].back;
    if (back) {
        back(getDialog(*dialog));
    } else {
        setVisibleDialog(*dialog, false, false);
    }
    return true;
}

void TopLayer::_setVisibleLayerColor(bool on) {
    const int state = on ? 1 : 0;
    // The tag holds the state being faded to, not the one reached, so a repeated request leaves a
    // running fade alone instead of restarting it.
    if (_layerColor->getTag() == state) {
        return;
    }
    _layerColor->setTag(state);
    _layerColor->stopAllActions();
    _layerColor->runAction(engine::FadeTo::create(kDimSeconds, on ? kDimOpacity : 0));
}

void TopLayer::updateLayerColor() {
    auto shownWithTag = [](const engine::Node* node) {
        return node && node->isVisible() && node->getTag() == 1;
    };
    const bool dim = shownWithTag(_waitMarker) || shownWithTag(getDialog(Dialog::Setting)) ||
                     shownWithTag(getDialog(Dialog::Help));
    // Forced through the state check: at creation the layer starts dark with tag 1.
    _layerColor->setTag(dim ? 0 : 1);
    _setVisibleLayerColor(dim);
}

void TopLayer::setVisibleWaitRequest(bool visible) {
    _waitMarker->setVisible(visible);
    updateLayerColor();
}

int TopLayer::getShownSpecialCount() const {
    // Looked up with find because operator[] would insert a missing key, which a const method
    // cannot do.
    auto found = _integers.find(kShownCountKey);
    return found == _integers.end() ? 0 : found->second;
}

engine::Sprite* TopLayer::getSpecialBadge() const {
    return _badge;
}

// Slides the badge in, counts the number up to the stock, holds, then slides and fades it out. It
// may be called again while the badge is up: the old actions are stopped and the new ones start
// from wherever the badge stands.
void TopLayer::updateSpecialNotify() {
    if (!_badge) {
        _badge = WSprite::create(kBadgePicture);
        _badge->setPosition(kBadgeOut);
        addChild(_badge, kBadgeZOrder);
        _badgeNumber =
            engine::Label::createWithBMFont(kBadgeFont, std::to_string(getShownSpecialCount()));
        _badgeNumber->setScale(0.5f);
        _badgeNumber->setPosition(_badge->getContentSize().width / 2 + 3, 0);
        _badge->addChild(_badgeNumber);
    }
    engine::Label* number = _badgeNumber;
    _badge->stopAllActions();
    number->stopAllActions();

    const int stockNow = stock() ? stock()() : 0;
    // A stock that has shrunk is shown at once; only a gain is counted up, by the action below.
    if (stockNow < getShownSpecialCount()) {
        _integers[kShownCountKey] = stockNow;
        number->setString(std::to_string(stockNow));
    }
    const engine::Vec2 at = _badge->getPosition();
    // The share of the way still to go, which scales both opacity and slide time. Halfway in, at x
    // = 0, r is 0.5: the opacity starts at 127 and the slide takes 0.15 seconds. At the inner
    // point r is 0, so the badge is fully opaque and does not travel.
    const float r =
        std::clamp(std::hypot(at.x - kBadgeIn.x, at.y - kBadgeIn.y) / kBadgeTravel, 0.0f, 1.0f);
    const auto opacity = static_cast<std::uint8_t>((1 - r) * 255);
    _badge->setOpacity(opacity);
    number->setOpacity(opacity);
    _badge->runAction(engine::FadeTo::create(0.3f * r, 255));
    number->runAction(engine::FadeTo::create(0.3f, 255));

    const int start = getShownSpecialCount();
    _badge->runAction(engine::Sequence::create({
        engine::EaseExponentialOut::create(engine::MoveTo::create(0.3f * r, kBadgeIn)),
        ActionCustom::create(kCountUpSeconds,
                             [this, number, start](float t, float) {
                                 // The stock is read again at each step, so a change during the
                                 // count is followed. From 2 to 5, t = 0.5 shows 2 + 1 = 3, and t
                                 // = 1 shows 5. The shown count is stored as it goes, so an
                                 // interrupted count resumes from the number last seen.
                                 const int target = stock() ? stock()() : start;
                                 const int shown =
                                     start +
                                     static_cast<int>(static_cast<float>(target - start) * t);
                                 _integers[kShownCountKey] = shown;
                                 number->setString(std::to_string(shown));
                             }),
        engine::DelayTime::create(kBadgeHoldSeconds),
        engine::EaseExponentialIn::create(engine::MoveTo::create(0.3f, kBadgeOut)),
    }));
    // Slide in, count and hold take 0.3r + 0.7 seconds, so the fade begins 0.1 seconds into the
    // way out. It ends at 0.3r + 1.1, just after the badge has arrived outside at 0.3r + 1.0, and
    // only then is the badge dropped.
    const float fadeAfter = 0.3f * r + 0.8f;
    _badge->runAction(engine::Sequence::create({
        engine::DelayTime::create(fadeAfter),
        engine::FadeTo::create(kBadgeFadeSeconds, 0),
    }));
    number->runAction(engine::Sequence::create({
        engine::DelayTime::create(fadeAfter),
        engine::FadeTo::create(kBadgeFadeSeconds, 0),
        engine::CallFunc::create([this] { _dropBadge(); }),
    }));
}

void TopLayer::_dropBadge() {
    if (!_badge) {
        return;
    }
    // The members are cleared before the badge goes to the pool, so the next updateSpecialNotify
    // builds a new one rather than touching a badge already given back.
    WSprite* badge = _badge;
    _badge = nullptr;
    _badgeNumber = nullptr;
    badge->stopAllActions();
    WPoolManager::getInstance()->privateCleanObject(badge);
}
