// ActionManager: steps every running action once per frame, target by target, in the order
// the targets first ran an action (so the same inputs always give the same order).
//
// Actions added during a frame start stepping on the next frame; actions and targets removed
// during a frame are dropped safely after the walk. The Director ticks it as its first update.
//
//     manager.addAction(action, node, /*paused=*/!node->isRunning());
//     manager.pauseTarget(node);
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);
    // A step that only counts time: every running action's clock moves as update() moves it,
    // and what they put their targets in waits for the next update (Action::countStep).
    void countTime(float dt);
    // Game seconds in which no running action calls, ends or starts a next part: the steps a
    // run without a renderer may count instead of playing.
    double rulesQuietSeconds() const;
    // Game seconds in which no running action changes anything (infinity when none runs). An
    // action that only changes the looks of a node not on show (hidden, or under a hidden
    // parent) changes nothing until something else shows it.
    double quietSeconds() const;

  private:
    struct Element {
        RefPtr<Node> target;  // kept alive while it has actions, as its parent would
        std::vector<RefPtr<Action>> actions;
        // How many of its actions the frame being walked steps: those it had when the frame
        // began, so one added by any callback waits for the next frame.
        std::size_t dueThisFrame = 0;
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void stepAll(float dt, void (Action::*advance)(float));
    void stopAndClear(RefPtr<Action>& slot);
    void purge();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _needsPurge = false;
    bool _updating = false;
};

}  // namespace engine
