// WTouchListeners: the touch listeners of one widget or screen, registered with scene-graph
// priority: either one single-touch listener or one all-at-once listener, never both. A
// cancelled touch reaches the owner like one that ended.
//
//     _touch.registerSingle(this, true);   // calls this->onTouchBegan/Moved/Ended
//     _touch.registerMulti(this);          // calls this->onTouchesBegan/Moved/Ended instead
//     _touch.unregister();
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Node.h"

class WTouchListeners {
  public:
    WTouchListeners() = default;
    // A copy would share the listeners, and the first of the two destroyed would unregister them
    // for both.
    WTouchListeners(const WTouchListeners&) = delete;
    WTouchListeners& operator=(const WTouchListeners&) = delete;
    // The callbacks hold a plain pointer to the owner. Keeping this object as a member of the
    // owner ends the registration together with it.
    ~WTouchListeners() { unregister(); }

    // Keeps a single-touch listener that is already registered.
    template <typename Owner>
    void registerSingle(Owner* owner, bool swallow) {
        _drop(_multi);
        // The pointer alone is not enough: a listener can be held here and no longer be
        // registered, and then a new one replaces it. When the old one is kept, `swallow` is
        // ignored and its present setting stays.
        if (_single && _single->isRegistered()) {
            return;
        }
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The call is resolved on the Owner type, so no common base class is needed, and virtual
        // handlers reach their overrides.
        listener->onTouchBegan = [owner](engine::Touch* t, engine::Event* e) {
            return owner->onTouchBegan(t, e);
        };
        listener->onTouchMoved = [owner](engine::Touch* t, engine::Event* e) {
            owner->onTouchMoved(t, e);
        };
        listener->onTouchEnded = [owner](engine::Touch* t, engine::Event* e) {
            owner->onTouchEnded(t, e);
        };
        // Copies the callback, so it has to follow the assignment of onTouchEnded.
        listener->onTouchCancelled = listener->onTouchEnded;
        listener->setSwallowTouches(swallow);
        _add(listener, owner);
        _single = listener;
    }

    template <typename Owner>
    void registerMulti(Owner* owner) {
        // Dropping the other kind first keeps one touch from reaching the owner twice.
        _drop(_single);
        if (_multi && _multi->isRegistered()) {
            return;
        }
        using Touches = const std::vector<engine::Touch*>&;
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [owner](Touches t, engine::Event* e) {
            owner->onTouchesBegan(t, e);
        };
        listener->onTouchesMoved = [owner](Touches t, engine::Event* e) {
            owner->onTouchesMoved(t, e);
        };
        listener->onTouchesEnded = [owner](Touches t, engine::Event* e) {
            owner->onTouchesEnded(t, e);
        };
        listener->onTouchesCancelled = listener->onTouchesEnded;
        _add(listener, owner);
        _multi = listener;
    }

    void unregister() {
        _drop(_single);
        _drop(_multi);
    }
    bool isRegistered() const {
        return (_single && _single->isRegistered()) || (_multi && _multi->isRegistered());
    }
    // The single-touch listener, or nullptr.
    engine::EventListenerTouchOneByOne* single() const {
        // The cast holds because registerSingle alone fills _single.
        return static_cast<engine::EventListenerTouchOneByOne*>(_single.get());
    }

  private:
    static void _add(engine::EventListener* listener, engine::Node* node);
    static void _drop(engine::RefPtr<engine::EventListener>& listener);

    engine::RefPtr<engine::EventListener> _single;
    engine::RefPtr<engine::EventListener> _multi;
};
