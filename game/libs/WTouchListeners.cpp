/*
 * Passes listeners to the engine's event dispatcher and takes them back, which keeps the director
 * and dispatcher out of the templates in the header.
 */
#include "game/libs/WTouchListeners.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

void WTouchListeners::_add(engine::EventListener* listener, engine::Node* node) {
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, node);
}

void WTouchListeners::_drop(engine::RefPtr<engine::EventListener>& listener) {
    if (listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
        listener.reset();
    }
}
