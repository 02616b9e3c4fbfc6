/*
 * Default behaviour for actions: stop() clears the target but keeps the original one, and isDone()
 * is true at once.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() {
    _target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::update(float) {}

}  // namespace engine
