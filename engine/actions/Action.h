// Action: something a node does over time (move, fade, wait, call back), run by the
// ActionManager once per frame on its target.
//
// An action ends exactly in its end state: a MoveTo finishes at its destination whatever the
// frame steps were. Every action carries a tag, so a node can stop or replace "the pending step
// of this kind". Time is in seconds of game time; the first step of a freshly run action already
// counts its frame, so a 0.2 s delay run before frame 1 completes on frame 12 at 60 frames a
// second.
//
//     auto* wait = engine::DelayTime::create(0.2f);
//     wait->setTag(3);
//     node->runAction(wait);
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the action no longer touches its target.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by one frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // Puts the target in the state of progress `t` in [0, 1].
    virtual void update(float t);
    // Game seconds from now in which stepping this action changes nothing on its target and
    // calls nothing (0: any step may). A loop that sleeps until the next change asks it.
    virtual double quietSeconds() const { return 0; }
    // True when stepping it only changes how its target looks (where it stands, its turn,
    // scale, colour, opacity or frame) and calls nothing, shows and hides nothing: on a target
    // that is not on show it changes nothing anyone sees.
    virtual bool onlyChangesLooks() const { return false; }
    // Game seconds from now in which stepping it calls nothing, ends nothing and starts no next
    // part: what a run without a renderer must step in full. An action that only changes looks
    // is quiet until it ends.
    virtual double rulesQuietSeconds() const { return quietSeconds(); }
    // One step of `dt` that only counts time: the action's clock moves exactly as step() moves
    // it, and the state it puts its target in waits for the next full step. A step in which
    // it would end is a full one.
    virtual void countStep(float dt) { step(dt); }

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    bool init() { return true; }

  protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

// An action with a known length in seconds (0 for instants).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // quietSeconds() for this action `elapsed` seconds into its run, as a sequence or a repeat
    // that holds it sees it (they move it by update(), so its own clock stands still).
    virtual double quietFrom(double elapsed) const {
        (void)elapsed;
        return 0;
    }
    // rulesQuietSeconds() for this action `elapsed` seconds into its run, as its holder sees it.
    virtual double rulesQuietFrom(double elapsed) const {
        return onlyChangesLooks() ? _duration - elapsed : quietFrom(elapsed);
    }

  protected:
    float _duration = 0;
};

}  // namespace engine
