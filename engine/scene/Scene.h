// Scene: the root of what the Director shows; as large as the design resolution.
//
//     auto* scene = engine::Scene::create();
//     engine::Director::getInstance()->runWithScene(scene);
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
