/*
 * Keeps running actions grouped by target and advances them once per call, either playing them
 * (update) or only moving their clocks (countTime), both through stepAll. Removing an action
 * empties its slot at once and stops it, but the slot and any emptied element stay until purge,
 * which waits for the end of a walk. So lists keep their indices while callbacks add and remove
 * actions, and readers must test each slot for null. The two quiet queries take the minimum over
 * the running actions of unpaused targets.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    Element* element = find(target);
    // The paused argument counts only when the target gets a new element; a target already listed
    // keeps its own pause state.
    if (!element) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->paused = paused;
        element = fresh.get();
        // The map's plain pointer stays valid when _elements grows, because each Element lives on
        // the heap behind its unique_ptr.
        _byTarget[target] = element;
        _elements.push_back(std::move(fresh));
    }
    element->actions.emplace_back(action);
    // Stored before it is started, so the slot already holds a reference and the action can be
    // found by calls made from startWithTarget.
    action->startWithTarget(target);
}

void ActionManager::stopAndClear(RefPtr<Action>& slot) {
    // Clear the slot before stop(): stop may re-enter the manager (a Sequence's end step).
    RefPtr<Action> action = std::move(slot);
    slot.reset();
    _needsPurge = true;
    if (action->getTarget()) {
        action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Element* element = find(action->getOriginalTarget());
    if (!element) {
        return;
    }
    for (auto& slot : element->actions) {
        if (slot.get() == action) {
            stopAndClear(slot);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Element* element = find(target)) {
        for (auto& slot : element->actions) {
            if (slot && slot->getTag() == tag) {
                stopAndClear(slot);
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (Element* element = find(target)) {
        for (auto& slot : element->actions) {
            if (slot && slot->getTag() == tag) {
                stopAndClear(slot);
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* element = find(target)) {
        for (auto& slot : element->actions) {
            if (slot) {
                stopAndClear(slot);
            }
        }
    }
}

void ActionManager::removeAllActions() {
    // Walks by index because a stop may add actions and grow _elements, which would break
    // iterators. Elements added that way are reached too.
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        removeAllActionsFromTarget(_elements[i]->target.get());
    }
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target)) {
        for (const auto& slot : element->actions) {
            if (slot && slot->getTag() == tag) {
                return slot.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](const auto& slot) { return bool(slot); }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t total = 0;
    for (const auto& element : _elements) {
        total += getNumberOfRunningActionsInTarget(element->target.get());
    }
    return total;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    stepAll(dt, &Action::step);
}

void ActionManager::countTime(float dt) {
    stepAll(dt, &Action::countStep);
}

void ActionManager::stepAll(float dt, void (Action::*advance)(float)) {
    _updating = true;
    // Only what existed when the frame began is stepped; newcomers wait for the next frame,
    // whether their target is walked before or after the callback that started them. The purge
    // waits for the walk's end, so these indices hold throughout.
    const std::size_t elementCount = _elements.size();
    for (const auto& element : _elements) {
        element->dueThisFrame = element->actions.size();
    }
    for (std::size_t e = 0; e < elementCount; ++e) {
        Element* element = _elements[e].get();
        if (element->paused) {
            continue;
        }
        RefPtr<Node> keepTarget = element->target;
        // Pause is read again for each action, since one step may pause its target; the actions
        // after it then wait.
        for (std::size_t a = 0; a < element->dueThisFrame && !element->paused; ++a) {
            // This copy keeps the action alive if its own step removes it and the slot lets go.
            RefPtr<Action> action = element->actions[a];
            if (!action) {
                continue;
            }
            (action.get()->*advance)(dt);
            // The slot is compared again because the step may have removed this action already,
            // and stopping it a second time must be avoided.
            if (action->isDone() && element->actions[a] == action) {
                stopAndClear(element->actions[a]);
            }
        }
    }
    _updating = false;
    if (_needsPurge) {
        purge();
    }
}

void ActionManager::purge() {
    if (_updating) {
        _needsPurge = true;
        return;
    }
    // Cleared first, so a removal made by a destructor during this purge can set it again for the
    // next walk.
    _needsPurge = false;
    for (auto& element : _elements) {
        std::erase_if(element->actions, [](const auto& slot) { return !slot; });
    }
    // Dropping an element releases its target, which may destroy it and, through its destructor,
    // call back into this manager; collect first, then let go.
    std::vector<std::unique_ptr<Element>> kept;
    std::vector<std::unique_ptr<Element>> finished;
    for (auto& element : _elements) {
        if (element->actions.empty()) {
            // Leaves the map while the element still holds its target, so a removal called from
            // the node's destructor finds no entry and does nothing.
            _byTarget.erase(element->target.get());
            finished.push_back(std::move(element));
        } else {
            kept.push_back(std::move(element));
        }
    }
    _elements.swap(kept);
    finished.clear();
}

double ActionManager::rulesQuietSeconds() const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto& element : _elements) {
        // Paused targets aren't stepped, so they can't end the quiet.
        if (element->paused) {
            continue;
        }
        for (const auto& action : element->actions) {
            if (action) {
                quiet = std::min(quiet, action->rulesQuietSeconds());
            }
        }
    }
    return quiet;
}

double ActionManager::quietSeconds() const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto& element : _elements) {
        if (element->paused) {
            continue;
        }
        bool hidden = false;
        // One invisible ancestor is enough to hide the node, so the climb stops at the first.
        for (const Node* node = element->target.get(); node && !hidden; node = node->getParent()) {
            hidden = !node->isVisible();
        }
        for (const auto& action : element->actions) {
            // On a hidden node a looks-only action is skipped, while others still count: with a
            // fade quiet for 0 seconds and a callback due in 0.3, the answer is 0.3.
            if (action && !(hidden && action->onlyChangesLooks())) {
                quiet = std::min(quiet, action->quietSeconds());
            }
        }
    }
    return quiet;
}

}  // namespace engine
