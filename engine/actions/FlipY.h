// FlipY: an instant step that mirrors a sprite top to bottom (or back).
//
//     sprite->runAction(engine::FlipY::create(true));
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class FlipY : public ActionInstant {
  public:
    static FlipY* create(bool flipped);
    void update(float t) override;

  private:
    bool _flipped = false;
};

}  // namespace engine
