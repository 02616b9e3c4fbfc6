// Instant actions: done in the frame they are first stepped. Mostly the steps of a Sequence.
//
//     node->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f),
//                                               engine::CallFunc::create([] { ... }),
//                                               engine::RemoveSelf::create()}));
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Vec2.h"

namespace engine {

// Base for actions whose end depends on having been stepped once, not on elapsed time.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;

  private:
    // False from the start until the first step.
    bool _done = false;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> callback);
    // A call that only changes how its target looks (shows a frame, sets a colour) and decides
    // nothing: a run without a renderer may put it off with the looks.
    static CallFunc* createForLooks(std::function<void()> callback);
    void update(float t) override;
    bool onlyChangesLooks() const override { return _onlyLooks; }

  private:
    std::function<void()> _callback;
    bool _onlyLooks = false;
};

// Calls back with the node that runs it.
class CallFuncN : public ActionInstant {
  public:
    // With an empty callback or without a target, update() does nothing.
    static CallFuncN* create(std::function<void(Node*)> callback);
    void update(float t) override;

  private:
    std::function<void(Node*)> _callback;
};

// Sets a fixed state, as Hide does, so the result does not depend on what was visible before;
// ToggleVisibility does depend on it.
class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    void update(float t) override;
};

// Belongs at the end of a Sequence, since steps after it would work on a node already taken from
// its parent.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  private:
    bool _cleanup = true;
};

// Jumps to an absolute position in one go; MoveTo covers the gradual case.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  private:
    Vec2 _position;
};

}  // namespace engine
