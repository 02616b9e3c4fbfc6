// ProgressFromTo: moves a ProgressTimer's percentage from one value to another over a time.
//
//     bar->runAction(engine::ProgressFromTo::create(0.6f, 100, 0));
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  protected:
    float _from = 0;
    float _to = 0;
};

}  // namespace engine
