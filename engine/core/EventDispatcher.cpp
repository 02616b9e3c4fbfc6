/*
 * Keeps the registered listeners and the touches now down, and delivers each event before the
 * dispatch call returns. Every dispatch asks sortedListeners() for a fresh, ordered snapshot that
 * holds its own references, then checks isLive() before each handler, so handlers can change the
 * registrations while it runs. Touches go to one-by-one listeners first, where they can be claimed
 * or swallowed, and only then to all-at-once listeners. A touch lives in _activeTouches from its
 * begin to its end or cancel, and the claims refer to that same object.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Numbers every node of the running scene in drawing order: children below zero, the node,
// then the other children.
void numberInDrawOrder(const Node* node, unsigned& next,
                       std::unordered_map<const Node*, unsigned>& order) {
    // The children must already be sorted by local z-order, since the first loop stops at the
    // first one not below zero. A node with children at -1 and 0 gets number 2, between their 1
    // and 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], next, order);
    }
    order[node] = ++next;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i], next, order);
    }
}

}  // namespace

// Defined here, where EventListener and Touch are complete types; the header only declares them,
// and the RefPtr members need the full types.
EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->_registered);
    // Repeats the assertion for builds where assert() is compiled out: a bad or second
    // registration is then ignored.
    if (!listener || !node || listener->_registered) {
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_order = _nextOrder++;
    listener->_registered = true;
    // A listener added before its node is on stage starts paused and stays silent until
    // resumeEventListenersForTarget() is called for that node.
    listener->_paused = !node->isRunning() || node->isPaused();
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && priority != 0 && !listener->_registered);
    if (!listener || priority == 0 || listener->_registered) {
        return;
    }
    // The null node is what marks the listener as fixed-priority in sortedListeners().
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_order = _nextOrder++;
    listener->_registered = true;
    listener->_paused = false;
    _listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [listener](const auto& l) { return l.get() == listener; });
    // The flag is cleared before the erase, which may release the last reference. A dispatch in
    // progress still has the listener in its snapshot and skips it because of this flag, and the
    // object may be registered again later. An unknown listener is ignored.
    if (it != _listeners.end()) {
        (*it)->_registered = false;
        (*it)->_node = nullptr;
        _listeners.erase(it);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::erase_if(_listeners, [node](const auto& l) {
        if (l->_node != node) {
            return false;
        }
        l->_registered = false;
        l->_node = nullptr;
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : _listeners) {
        l->_registered = false;
        l->_node = nullptr;
    }
    _listeners.clear();
    // Later moves and ends for these touches find no entry and are ignored; no cancel is sent.
    _activeTouches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto& l : _listeners) {
        if (l->_node == node) {
            l->_paused = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto& l : _listeners) {
        if (l->_node == node) {
            l->_paused = false;
        }
    }
}

// Asked again before each handler, because an earlier handler in the same dispatch may have
// removed, disabled or paused the listener.
bool EventDispatcher::isLive(const EventListener& listener) const {
    return listener._registered && listener._enabled && !listener._paused;
}

// Sorts by band, then rank, then registration. Fixed priorities -5 and 3 with nodes numbered 2 and
// 7 give -5, node 7, node 2, 3. The numbering is rebuilt on each call, so it follows the current
// scene and z-orders.
std::vector<RefPtr<EventListener>> EventDispatcher::sortedListeners(int kind) const {
    std::unordered_map<const Node*, unsigned> drawOrder;
    // Without a running scene the map stays empty, which leaves out every scene-graph listener.
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        unsigned next = 0;
        numberInDrawOrder(scene, next, drawOrder);
    }
    struct Ranked {
        RefPtr<EventListener> listener;
        int band;  // 0: fixed below zero, 1: scene graph, 2: fixed above zero
        long long rank;
    };
    std::vector<Ranked> ranked;
    for (const auto& l : _listeners) {
        if (static_cast<int>(l->_kind) != kind) {
            continue;
        }
        if (l->_node) {
            auto it = drawOrder.find(l->_node);
            if (it == drawOrder.end()) {
                continue;  // its node is not on the stage
            }
            // Negated so that the node drawn last sorts first; the cast comes before the minus
            // because the number is unsigned.
            ranked.push_back({l, 1, -static_cast<long long>(it->second)});
        } else {
            ranked.push_back({l, l->_fixedPriority < 0 ? 0 : 2, l->_fixedPriority});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.band != b.band) {
            return a.band < b.band;
        }
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        // Equal priorities, or several listeners on one node, are asked in the order they were
        // added.
        return a.listener->_order < b.listener->_order;
    });
    std::vector<RefPtr<EventListener>> result;
    result.reserve(ranked.size());
    for (auto& r : ranked) {
        result.push_back(std::move(r.listener));
    }
    return result;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& windowPoint) {
    dispatchTouchAtDesignPoint(EventTouch::Code::Began, id,
                               Director::getInstance()->convertToGL(windowPoint));
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& windowPoint) {
    dispatchTouchAtDesignPoint(EventTouch::Code::Moved, id,
                               Director::getInstance()->convertToGL(windowPoint));
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& windowPoint) {
    dispatchTouchAtDesignPoint(EventTouch::Code::Ended, id,
                               Director::getInstance()->convertToGL(windowPoint));
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& windowPoint) {
    dispatchTouchAtDesignPoint(EventTouch::Code::Cancelled, id,
                               Director::getInstance()->convertToGL(windowPoint));
}

void EventDispatcher::dispatchTouchAtDesignPoint(EventTouch::Code code, int id,
                                                 const Vec2& designPoint) {
    if (code == EventTouch::Code::Began) {
        if (_activeTouches.count(id)) {
            // A second "down" without an "up": the old touch is over.
            dispatchTouchAtDesignPoint(EventTouch::Code::Cancelled, id,
                                       _activeTouches[id]->getLocation());
        }
        RefPtr<Touch> touch(Touch::create(id, designPoint));
        // Stored before the dispatch, so a handler that sends a move or end for the same id finds
        // the touch.
        _activeTouches[id] = touch;
        dispatchTouch(code, touch.get());
        return;
    }
    auto it = _activeTouches.find(id);
    // A move or end whose begin was not recorded here has no touch to act on.
    if (it == _activeTouches.end()) {
        return;
    }
    // This reference keeps the touch alive after the erase below, until its last handlers have
    // run.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(designPoint);
    // Erased before the handlers run, so a begin for the same id sent from inside one starts a new
    // touch instead of cancelling this one.
    if (code != EventTouch::Code::Moved) {
        _activeTouches.erase(it);
    }
    dispatchTouch(code, touch.get());
}

void EventDispatcher::dispatchTouch(EventTouch::Code code, Touch* touch) {
    bool finishing = code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled;
    EventTouch event(code, {touch});
    bool swallowed = false;
    for (auto& listener : sortedListeners(static_cast<int>(EventListener::Kind::TouchOneByOne))) {
        auto* one = static_cast<EventListenerTouchOneByOne*>(listener.get());
        auto claim = std::find(one->_claimed.begin(), one->_claimed.end(), touch);
        // Remembered before the claim is erased, so the listener can still be given the end or
        // cancel.
        bool claimed = claim != one->_claimed.end();
        if (finishing && claimed) {
            // The claim ends whether or not the listener still hears it.
            one->_claimed.erase(claim);
        }
        // Skips instead of leaving the loop, so a finishing touch still has its claims removed
        // from the listeners further on, even if a handler has just switched dispatch off.
        if (!_enabled || !isLive(*one)) {
            continue;
        }
        if (code == EventTouch::Code::Began) {
            // Only a true answer makes a claim; a listener without this handler gets no moves or
            // end for the touch.
            if (one->onTouchBegan && one->onTouchBegan(touch, &event)) {
                one->_claimed.push_back(touch);
                claimed = true;
            }
        } else if (claimed) {
            auto& handler = code == EventTouch::Code::Moved   ? one->onTouchMoved
                            : code == EventTouch::Code::Ended ? one->onTouchEnded
                                                              : one->onTouchCancelled;
            if (handler) {
                // Called through a copy, because the handler may replace or clear its own slot,
                // which would destroy the function while it runs.
                auto call = handler;
                call(touch, &event);
            }
        }
        if ((claimed && one->_swallow) || event.isStopped()) {
            swallowed = true;
            // A begin or move stops here. An end or cancel goes on, so that the other claimants
            // drop their claims and hear that the touch is over.
            if (!finishing) {
                break;
            }
        }
    }
    // A swallowed or stopped touch does not reach the all-at-once listeners.
    if (swallowed || !_enabled) {
        return;
    }
    // Each touch is dispatched on its own, so these listeners get a list of one even with several
    // fingers down.
    std::vector<Touch*> touches{touch};
    for (auto& listener : sortedListeners(static_cast<int>(EventListener::Kind::TouchAllAtOnce))) {
        auto* all = static_cast<EventListenerTouchAllAtOnce*>(listener.get());
        if (!isLive(*all)) {
            continue;
        }
        auto& handler = code == EventTouch::Code::Began   ? all->onTouchesBegan
                        : code == EventTouch::Code::Moved ? all->onTouchesMoved
                        : code == EventTouch::Code::Ended ? all->onTouchesEnded
                                                          : all->onTouchesCancelled;
        if (handler) {
            auto call = handler;
            call(touches, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchKeyEvent(KeyCode key, bool pressed) {
    if (!_enabled) {
        return;
    }
    EventKeyboard event(key, pressed);
    for (auto& listener : sortedListeners(static_cast<int>(EventListener::Kind::Keyboard))) {
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener.get());
        if (!isLive(*keyboard)) {
            continue;
        }
        // Taken by value, so the handler may change its own slot while running.
        auto handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (handler) {
            handler(key, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    for (auto& listener : sortedListeners(static_cast<int>(EventListener::Kind::Custom))) {
        auto* custom = static_cast<EventListenerCustom*>(listener.get());
        // The snapshot holds custom listeners of all names, so the name is compared here and must
        // match exactly.
        if (!isLive(*custom) || custom->getEventName() != name) {
            continue;
        }
        if (custom->onEvent) {
            auto handler = custom->onEvent;
            handler(&event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

}  // namespace engine
