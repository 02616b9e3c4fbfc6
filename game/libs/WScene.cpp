/*
 * Connects a screen to input, sound and the pool. Each register call attaches listeners, whose
 * events arrive at virtual handlers; the touch handlers pass them on to callbacks if set, while
 * the back key and acceleration handlers do nothing by default. A screen that overrides a touch
 * handler bypasses the matching callback unless it calls the base version.
 */
#include "game/libs/WScene.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WDesign.h"
#include "game/libs/WPoolManager.h"

// The size is copied once here, so a later change of the device size does not reach an existing
// screen.
WScene::WScene() : _size(WDesign::getDeviceSize()) {}

WScene* WScene::create() {
    return engine::makeAutoreleased<WScene>();
}

void WScene::onEnter() {
    plainOnEnter();
}

void WScene::onExit() {
    plainOnExit();
}

void WScene::onAcceleration(const Acceleration&) {}
void WScene::onKeyBack() {}

bool WScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Without a callback the answer is false, so the touch is not claimed.
    return _onTouchBegan ? _onTouchBegan(touch, event) : false;
}

void WScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (_onTouchMoved) {
        _onTouchMoved(touch, event);
    }
}

void WScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (_onTouchEnded) {
        _onTouchEnded(touch, event);
    }
}

void WScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (_onTouchesBegan) {
        _onTouchesBegan(touches, event);
    }
}

void WScene::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (_onTouchesMoved) {
        _onTouchesMoved(touches, event);
    }
}

void WScene::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (_onTouchesEnded) {
        _onTouchesEnded(touches, event);
    }
}

void WScene::playEffect(const std::string& name) {
    WAudioControl::getInstance()->playEffectSound(name, false, nullptr);
}

void WScene::playBackground(const std::string& name) {
    WAudioControl::getInstance()->playBackgroundMusic(name, true, nullptr);
}

// Only the contents go back: the scene itself is neither pooled nor taken off its parent, but its
// unpooled children are removed too.
void WScene::clearObject() {
    WPoolManager::getInstance()->privateChildrenObject(this);
}

// Takes the member by reference so that it ends up empty; the dispatcher must be told while the
// pointer is still there.
void WScene::_dropListener(engine::RefPtr<engine::EventListener>& listener) {
    if (listener) {
        eventDispatcher().removeEventListener(listener.get());
        listener.reset();
    }
}

void WScene::registerTouch(bool swallow) {
    _touch.registerSingle(this, swallow);
}

void WScene::registerMultiTouch() {
    _touch.registerMulti(this);
}

void WScene::unregisterTouch() {
    _touch.unregister();
}

bool WScene::isRegisteredTouch() const {
    return _touch.isRegistered();
}

void WScene::registerKeyback() {
    // Dropping the old listener first means that registering twice still calls onKeyBack once per
    // key release.
    _dropListener(_keyboardListener);
    auto* listener = engine::EventListenerKeyboard::create();
    // The callback holds a bare pointer to the scene, so the listener must not outlive it.
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) {
            onKeyBack();
        }
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    _keyboardListener = listener;
}

void WScene::registerAcceleration() {
    // As with the back key, registering again replaces the listener, so a reading is not delivered
    // twice.
    _dropListener(_accelerationListener);
    // The desktop has no sensor; a host that has one posts its readings as this event.
    auto* listener =
        engine::EventListenerCustom::create(kAccelerationEvent, [this](engine::EventCustom* e) {
            // Whoever posts the event must pass an Acceleration, as the cast cannot check it; an
            // event without data is ignored. The reading is passed on by reference, so a handler
            // that needs it later must copy it.
            if (auto* reading = static_cast<const Acceleration*>(e->getUserData())) {
                onAcceleration(*reading);
            }
        });
    eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    _accelerationListener = listener;
}
