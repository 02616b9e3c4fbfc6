// ProgressTo: moves a ProgressTimer's percentage from wherever it is to a value over a time.
//
//     bar->runAction(engine::ProgressTo::create(0.6f, 75));
#pragma once

#include "engine/actions/ProgressFromTo.h"

namespace engine {

class ProgressTo : public ProgressFromTo {
  public:
    static ProgressTo* create(float duration, float toPercentage);
    void startWithTarget(Node* target) override;
};

}  // namespace engine
