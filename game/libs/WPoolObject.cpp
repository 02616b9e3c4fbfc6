/*
 * Hands an object that is also an engine node back to the pool.
 */
#include "game/libs/WPoolObject.h"

#include "engine/scene/Node.h"
#include "game/libs/WPoolManager.h"

void WPoolObject::onClear() {
    // A cast across to the node base; an object without one is left alone.
    if (auto* node = dynamic_cast<engine::Node*>(this)) {
        WPoolManager::getInstance()->privateCleanObject(node);
    }
}
