// JewelEffect: the shards that fly off when an ice cover or a lock breaks. The node lets its
// shards fall and removes itself.
//
//     layer->addChild(JewelEffect::create(EFFECT_LOCK, overlay->getPosition(), 0.2f));
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class JewelEffect : public engine::Node {
  public:
    static JewelEffect* create(int effectType, const engine::Vec2& position, float delay);
    bool init() override { return Node::init(); }

  private:
    void _burst(int effectType, float delay);
};
