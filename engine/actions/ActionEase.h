// Easing wrappers: the inner action runs over the same time, its progress reshaped by a curve.
//
//     node->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.4f, target)));
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Holds one inner action and leaves the curve to subclasses, which supply ease(). The wrapper is
// an interval with a duration of its own, so a Sequence or Spawn can hold it like any other timed
// part.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }
    // Without an inner action the answer is the cautious one, false, so nothing is put off on its
    // account.
    bool onlyChangesLooks() const override { return _inner && _inner->onlyChangesLooks(); }

  protected:
    virtual float ease(float t) const = 0;
    // The duration is copied once, here: changing the inner action's duration later does not
    // change the wrapper's. A null inner action gives a wrapper of length 0.
    template <typename T>
    static T* wrap(ActionInterval* inner) {
        T* action = makeAutoreleased<T>();
        action->_inner = inner;
        action->setDuration(inner ? inner->getDuration() : 0);
        return action;
    }

  private:
    RefPtr<ActionInterval> _inner;
};

// The macro declares ease() but does not define it, so each name listed below needs a definition
// elsewhere or the program will not link.
#define ENGINE_DECLARE_EASE(Name)                                                \
    class Name : public ActionEase {                                             \
      public:                                                                    \
        static Name* create(ActionInterval* inner) { return wrap<Name>(inner); } \
                                                                                 \
      protected:                                                                 \
        float ease(float t) const override;                                      \
    };

ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)

#undef ENGINE_DECLARE_EASE

}  // namespace engine
