// Listeners: what a node (or the game, at a fixed priority) wants to hear of input.
//
// A one-by-one touch listener claims a touch by answering true in onTouchBegan; the moves and the
// end of that touch then go to it. With swallowing on, a claimed touch reaches nobody else.
//
//     auto* listener = engine::EventListenerTouchOneByOne::create();
//     listener->setSwallowTouches(true);
//     listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) { return true; };
//     dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Event.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Kind getKind() const { return _kind; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }

  protected:
    explicit EventListener(Kind kind) : _kind(kind) {}

  private:
    friend class EventDispatcher;
    Kind _kind;
    Node* _node = nullptr;  // not retained: the node removes its listeners when it goes
    int _fixedPriority = 0;
    unsigned long long _order = 0;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    const std::vector<Touch*>& getClaimedTouches() const { return _claimed; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    bool _swallow = false;
    std::vector<Touch*> _claimed;
};

class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static EventListenerTouchAllAtOnce* create();
    bool init() { return true; }
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& name,
                                       std::function<void(EventCustom*)> callback);
    bool init() { return true; }
    EventListenerCustom() : EventListener(Kind::Custom) {}
    const std::string& getEventName() const { return _name; }

    std::function<void(EventCustom*)> onEvent;

  private:
    std::string _name;
};

}  // namespace engine
