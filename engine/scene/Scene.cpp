/*
 * Takes its size from the Director once, at init, with a centred anchor point that positioning
 * ignores.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    Node::init();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
