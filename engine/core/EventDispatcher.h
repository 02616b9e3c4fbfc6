// EventDispatcher: routes touches, keys and custom events to listeners.
//
// Scene-graph listeners are asked in reverse drawing order (the node drawn last, on top, first);
// fixed-priority listeners below zero come before them and those above zero after. Listeners
// follow their node's pause and leave with its cleanup; a global switch stops all dispatch.
// Adding or removing listeners from inside a handler is safe.
//
//     dispatcher->addEventListenerWithSceneGraphPriority(listener, button);
//     dispatcher->dispatchTouchBegan(0, windowPoint);   // tests and the host inject touches
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/Event.h"

namespace engine {

class EventListener;
class Node;
class Touch;

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    std::size_t getListenerCount() const { return _listeners.size(); }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Touches at window points (pixels, origin top left), mapped through the design resolution.
    void dispatchTouchBegan(int id, const Vec2& windowPoint);
    void dispatchTouchMoved(int id, const Vec2& windowPoint);
    void dispatchTouchEnded(int id, const Vec2& windowPoint);
    void dispatchTouchCancelled(int id, const Vec2& windowPoint);
    // The same at design points, for callers that already have them.
    void dispatchTouchAtDesignPoint(EventTouch::Code code, int id, const Vec2& designPoint);
    void dispatchKeyEvent(KeyCode key, bool pressed);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

  private:
    std::vector<RefPtr<EventListener>> sortedListeners(int kind) const;
    void dispatchTouch(EventTouch::Code code, Touch* touch);
    bool isLive(const EventListener& listener) const;

    std::vector<RefPtr<EventListener>> _listeners;
    std::map<int, RefPtr<Touch>> _activeTouches;
    unsigned long long _nextOrder = 0;
    bool _enabled = true;
};

}  // namespace engine
