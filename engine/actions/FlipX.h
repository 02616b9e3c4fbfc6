// FlipX: an instant step that mirrors a sprite left to right (or back).
//
//     sprite->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f),
//                                                 engine::FlipX::create(true)}));
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class FlipX : public ActionInstant {
  public:
    static FlipX* create(bool flipped);
    void update(float t) override;

  private:
    bool _flipped = false;
};

}  // namespace engine
