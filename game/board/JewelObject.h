// JewelObject: the robot that carries away the butterflies the player catches.
//
//     auto* robot = JewelObject::create();
//     robot->setType(OBJECT_ROBOT);
//     robot->destroyObject(0.5f);   // flies up and goes back to the pool
#pragma once

#include <map>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class JewelObject : public engine::Node {
  public:
    static JewelObject* create();
    bool init() override { return Node::init(); }

    void setType(int type);
    int getType() const { return _type; }
    void destroyObject(float duration);
    void playAction(float duration, const engine::Vec2& position);

  private:
    int _type = 0;
    std::map<int, engine::Node*> _parts;
};
