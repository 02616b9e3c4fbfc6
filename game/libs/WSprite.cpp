/*
 * Turns touches into taps on a pooled picture and remembers that picture's name. A listener calls
 * onTouchBegan, which stores the start point and claims a touch that hits; onTouchEnded tests
 * again and lets _runTouchFunc start the callback. create() takes a sprite from the pool and calls
 * setFrame, which skips a name equal to the stored one, so the pool reset has to clear that name.
 * removeObject gives the sprite back, and _resetPoolContent drops its listener and state.
 */
#include "game/libs/WSprite.h"

#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WSupport.h"

namespace {

// Opacity at or below which a widget counts as faded out.
constexpr std::uint8_t kFadedOpacity = 253;

// The picture's name as the game asked for it: its path without the longest search path.
std::string nameWithoutSearchPath(std::string path) {
    std::string longest;
    for (const std::string& searchPath : engine::FileUtils::getInstance()->getSearchPaths()) {
        if (searchPath.size() > longest.size()) {
            longest = searchPath;
        }
    }
    if (!longest.empty()) {
        WSupport::replaceString(path, longest, "", -1);
    }
    return path;
}

}  // namespace

WSprite* WSprite::create(const std::string& imageName) {
    auto* sprite =
        static_cast<WSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::kSprite));
    // Without this, removeObject would take the sprite for one already given back and skip the
    // pool.
    sprite->_inArrayPool = false;
    sprite->setFrame(imageName, true);
    return sprite;
}

WSprite::~WSprite() {
    engine::log("sprite delete");
}

void WSprite::onEnter() {
    plainOnEnter();
}

void WSprite::onExit() {
    plainOnExit();
}

void WSprite::enableOneClick(bool enable) {
    _oneClick = enable;
}

bool WSprite::_ignoresTouch() const {
    return !isVisibleInScene() || !_touchEnabled ||
           (getOpacity() <= kFadedOpacity && !_touchableWhenFaded);
}

// Compares squared lengths, which saves the root: a move of (12, 16) gives 144 + 256 = 400, not
// above 20 * 20, and is still a tap, while (13, 16) gives 425 and is a drag. With an all-at-once
// listener single() is null, so no move counts as a drag.
bool WSprite::_isDrag() const {
    const auto* listener = _touch.single();
    if (!listener || listener->isSwallowTouches()) {
        return false;
    }
    engine::Vec2 moved = _touchEnd - _touchStart;
    return moved.x * moved.x + moved.y * moved.y > kDragDistance * kDragDistance;
}

void WSprite::_runTouchFunc() {
    // A sprite without a callback still claims its touches; just this step is left out.
    if (_touchFunc) {
        runAction(engine::CallFunc::create(_touchFunc));
    }
}

bool WSprite::_isTouched(const engine::Vec2& worldPoint) const {
    // Both sides are measured from the anchor point, so a rectangle given to setRect must be too.
    return getRect().containsPoint(convertToNodeSpaceAR(worldPoint));
}

bool WSprite::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    _touchStart = touch->getLocation();
    if (_ignoresTouch() || !_isTouched(_touchStart)) {
        return false;
    }
    if (_oneClick) {
        // Fires on touch down and lets the touch go on to whatever lies below.
        onTouchEnded(touch, event);
        return false;
    }
    return true;
}

void WSprite::onTouchMoved(engine::Touch*, engine::Event*) {}

void WSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    _touchEnd = touch->getLocation();
    // Asked again because the sprite may have been hidden, faded or switched off while the finger
    // was down.
    if (_ignoresTouch() || _isDrag()) {
        return;
    }
    if (_isTouched(_touchEnd)) {
        _runTouchFunc();
    }
}

void WSprite::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!touches.empty()) {
        // Just the first touch of the batch counts, and the claim is dropped because an
        // all-at-once callback returns nothing.
        onTouchBegan(touches.front(), event);
    }
}

void WSprite::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}

void WSprite::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!touches.empty()) {
        onTouchEnded(touches.front(), event);
    }
}

void WSprite::setSpriteFrame(engine::SpriteFrame* frame) {
    // A null frame, or one without a texture, leaves the stored name as it was.
    if (frame && frame->getTexture()) {
        _imageName = nameWithoutSearchPath(frame->getTexture()->getPath());
    }
    engine::Sprite::setSpriteFrame(frame);
}

void WSprite::setSpriteFrame(const std::string& name) {
    _imageName = name;
    engine::Sprite::setSpriteFrame(name);
}

void WSprite::setFrame(const std::string& name, bool fromCache) {
    if (name.empty() || name == _imageName) {
        return;
    }
    _imageName = name;
    if (fromCache) {
        // The check also loads the picture if needed, so the lookup below finds a frame under this
        // name. The base class call goes past the override above, which would derive the name from
        // the texture's path.
        if (WSupport::checkTextureCache(name, true)) {
            engine::Sprite::setSpriteFrame(
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
        }
        return;
    }
    if (WSupport::checkTextureFile(name, true)) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(name)) {
            engine::Size size = texture->getContentSize();
            engine::Sprite::setSpriteFrame(engine::SpriteFrame::createWithTexture(
                texture, engine::Rect(0, 0, size.width, size.height)));
        }
    }
}

void WSprite::clearTexture() {
    engine::Sprite::setTexture(static_cast<engine::Texture2D*>(nullptr));
    setTextureRect(engine::Rect());
    setContentSize(engine::Size());
    // Lets setFrame show the same picture again instead of taking it for the current one.
    _imageName.clear();
}

void WSprite::setPosition(const engine::Vec2& position) {
    if (_automaticRotate) {
        // The angle needs the old position, so it is taken before the new one is stored. A move
        // from (0, 0) to (10, 0) turns the sprite to 90 degrees.
        setRotation(WSupport::getDirectionByRotate(getPosition(), position));
    }
    engine::Sprite::setPosition(position);
}

void WSprite::registerTouch() {
    // The new listener swallows touches, so drags are told from taps only after
    // enableSwallow(false).
    _touch.registerSingle(this, true);
}

void WSprite::registerMultiTouch() {
    _touch.registerMulti(this);
}

void WSprite::unregisterTouch() {
    _touch.unregister();
}

bool WSprite::isRegisteredTouch() const {
    return _touch.isRegistered();
}

// Works on an existing single-touch listener only, so call it after registerTouch.
void WSprite::enableSwallow(bool swallow) {
    if (auto* listener = _touch.single()) {
        listener->setSwallowTouches(swallow);
    }
}

engine::Rect WSprite::getRect() const {
    if (!(_touchRect == engine::Rect())) {
        return _touchRect;
    }
    // The content box as seen from the anchor: a 100 by 40 sprite anchored at (0.5, 0.5) gives
    // (-50, -20, 100, 40).
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    return {-size.width * anchor.x, -size.height * anchor.y, size.width, size.height};
}

// Looks at the visible flags alone, so a sprite with no parent counts as visible if its own flag
// is set.
bool WSprite::isVisibleInScene() const {
    for (const engine::Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// The left edge in the parent's coordinates, without scale or rotation: at x = 100 with width 40
// and anchor 0.5, X1 is 80 and X2 is 120.
float WSprite::getPositionX1() const {
    return getPositionX() - getContentSize().width * getAnchorPoint().x;
}

float WSprite::getPositionX2() const {
    return getPositionX() + getContentSize().width * (1 - getAnchorPoint().x);
}

float WSprite::getPositionY1() const {
    return getPositionY() - getContentSize().height * getAnchorPoint().y;
}

float WSprite::getPositionY2() const {
    return getPositionY() + getContentSize().height * (1 - getAnchorPoint().y);
}

void WSprite::removeObject() {
    // The flag keeps a second call from handing the same sprite to the pool twice.
    if (!_inArrayPool) {
        WPoolManager::getInstance()->privateCleanObject(this);
    }
    _inArrayPool = true;
}

void WSprite::clearObject() {
    WPoolManager::getInstance()->privateChildrenObject(this);
}

void WSprite::_resetWidgetState() {
    // Switched off before the placement reset, so that a move made there through setPosition
    // cannot turn the sprite.
    _automaticRotate = false;
    WPoolManager::resetPlacement(this);
    _touchFunc = nullptr;
    _touchEnabled = true;
    enableSwallow(true);
    _touchableWhenFaded = false;
    _oneClick = false;
    clearTexture();
    setFlippedX(false);
    setFlippedY(false);
    _touchRect = engine::Rect();
}

void WSprite::_resetPoolContent() {
    resetContent();
    unregisterTouch();
    _resetWidgetState();
}
