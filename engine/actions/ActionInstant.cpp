/*
 * Gives actions that take their whole effect in one update() call, whatever progress is passed.
 * Run alone, an action goes through step(), which sets the done flag and calls update(1); a
 * Sequence calls update(1) itself and the flag stays unset. Most effects need the target set by
 * startWithTarget() and do nothing without one, but CallFunc calls back either way.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Clearing the flag lets an action that has already run act again when it is started anew.
void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Marked done first: the callback may stop this very action.
    _done = true;
    update(1);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* action = makeAutoreleased<CallFunc>();
    action->_callback = std::move(callback);
    return action;
}

// The flag is the caller's word and nothing checks it: Sequence::rulesQuietFrom() passes over such
// a call as quiet.
CallFunc* CallFunc::createForLooks(std::function<void()> callback) {
    CallFunc* action = create(std::move(callback));
    action->_onlyLooks = true;
    return action;
}

void CallFunc::update(float) {
    if (_callback) {
        // A copy, so that the callback survives if it releases this action.
        auto callback = _callback;
        callback();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    auto* action = makeAutoreleased<CallFuncN>();
    action->_callback = std::move(callback);
    return action;
}

void CallFuncN::update(float) {
    if (_callback && _target) {
        auto callback = _callback;
        // Holds the node for the length of the call, since the callback may remove it from its
        // parent.
        RefPtr<Node> keep(_target);
        callback(keep.get());
    }
}

Show* Show::create() {
    return makeAutoreleased<Show>();
}
void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}
void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

ToggleVisibility* ToggleVisibility::create() {
    return makeAutoreleased<ToggleVisibility>();
}
void ToggleVisibility::update(float) {
    if (_target) {
        _target->setVisible(!_target->isVisible());
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = makeAutoreleased<RemoveSelf>();
    action->_cleanup = cleanup;
    return action;
}

// The removal is the last thing done, so nothing here touches the target afterwards.
void RemoveSelf::update(float) {
    if (_target) {
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

Place* Place::create(const Vec2& position) {
    auto* action = makeAutoreleased<Place>();
    action->_position = position;
    return action;
}

void Place::update(float) {
    if (_target) {
        _target->setPosition(_position);
    }
}

}  // namespace engine
