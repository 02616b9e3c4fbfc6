// Interval actions: actions that take a duration, and the containers that chain them.
//
//     auto* hop = engine::Sequence::create({
//         engine::EaseBackOut::create(engine::MoveBy::create(0.4f, engine::Vec2(0, 92))),
//         engine::DelayTime::create(0.1f),
//         engine::FadeOut::create(0.2f)});
//     node->runAction(engine::RepeatForever::create(hop));
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace engine {

// Keeps the clock that timed actions run on. The two quiet queries hand that clock to quietFrom
// and rulesQuietFrom, so a subclass answers for the time it is given instead of reading _elapsed,
// and a container can ask about a part at a time of its choosing.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    void countStep(float dt) override;
    double getElapsed() const { return _elapsed; }
    double quietSeconds() const override { return quietFrom(_elapsed); }
    double rulesQuietSeconds() const override { return rulesQuietFrom(_elapsed); }

  protected:
    bool initWithDuration(float duration);
    // A double, although durations and steps are floats: summing thousands of small steps in a
    // float would lose time bit by bit, and the quiet queries work from this value.
    double _elapsed = 0;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    // Nothing happens before the end, so all the time left is quiet: a 0.5 second delay asked at
    // 0.2 answers 0.3. Past the end the answer is negative.
    double quietFrom(double elapsed) const override { return _duration - elapsed; }
    // A delay on a hidden node therefore doesn't limit ActionManager::quietSeconds, while
    // rulesQuietSeconds still asks it.
    bool onlyChangesLooks() const override { return true; }
};

// Runs its actions one after the other; several instants in a row all run in the same frame.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double quietFrom(double elapsed) const override;
    double rulesQuietFrom(double elapsed) const override;
    bool onlyChangesLooks() const override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // Parts of 0.4, 0.1 and 0.2 seconds give ends of 0.4, 0.5 and 0.7, the last being the length
    // of the whole.
    std::vector<float> _ends;  // end time of each action within the sequence
    std::size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double quietFrom(double elapsed) const override;
    double rulesQuietFrom(double elapsed) const override;
    bool onlyChangesLooks() const override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // Parts may end before the spawn does: with lengths 0.2 and 0.5, the first is over at 0.2, and
    // a flag is needed to remember that through the remaining 0.3.
    std::vector<bool> _finished;
};

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    double quietFrom(double elapsed) const override;
    double rulesQuietFrom(double elapsed) const override;
    bool onlyChangesLooks() const override { return _inner && _inner->onlyChangesLooks(); }

  private:
    // Takes the query to put to the inner action as a member pointer, so one piece of arithmetic
    // over the passes can serve both quietFrom and rulesQuietFrom.
    double _quietFrom(double elapsed, double (FiniteTimeAction::*quiet)(double) const) const;
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
};

class RepeatForever : public ActionInterval {
  public:
    // Needs an interval, not just a finite action as Repeat does: the loop runs on the inner
    // action's own clock, and step and countStep are overridden to drive it.
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void countStep(float dt) override;
    // ActionManager::stepAll clears an action when isDone is true, so this one runs until it is
    // removed by a call.
    bool isDone() const override { return false; }
    // Its own clock stands still; the inner action's runs.
    double quietFrom(double elapsed) const override;
    double rulesQuietFrom(double elapsed) const override;
    bool onlyChangesLooks() const override { return _inner && _inner->onlyChangesLooks(); }

  private:
    RefPtr<ActionInterval> _inner;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Position counts as looks here, so moving a hidden node puts no limit on
    // ActionManager::quietSeconds.
    bool onlyChangesLooks() const override { return true; }

  protected:
    Vec2 _delta;
    Vec2 _start;
};

// Has no update of its own, so MoveBy::update moves it with the inherited _delta. That can be
// worked out only at start, when the node's position is known: from (10, 0) to (50, 0) it is (40,
// 0).
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

  private:
    Vec2 _end;
};

class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  protected:
    Vec2 _delta;
    Vec2 _start;
    float _height = 0;
    int _jumps = 1;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;

  private:
    Vec2 _end;
};

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  protected:
    BezierConfig _config;  // relative to the start for BezierBy
    Vec2 _start;
};

class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

  private:
    // The points as given, apart from the inherited _config, which BezierBy reads relative to the
    // start. Starting at (10, 10), a control point at (30, 10) becomes (20, 0) there; keeping the
    // original allows a new start from elsewhere.
    BezierConfig _absolute;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  protected:
    float _startX = 1, _startY = 1;
    float _endX = 1, _endY = 1;
    float _deltaX = 0, _deltaY = 0;
};

// The update comes from ScaleTo, so startWithTarget has to set its end and delta from the scale
// the node has at that moment.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  private:
    Vec3 _delta;
    Vec3 _start;
};

// Turns to an angle the short way round; the 3D form turns to angles around x, y and z.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  private:
    Vec3 _end;
    Vec3 _start;
    // Start at 350 degrees and end at 10: the short way is +20, not -340.
    Vec3 _delta;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  protected:
    std::uint8_t _from = 255;
    std::uint8_t _to = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  private:
    Color3B _from;
    Color3B _to;
};

class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool onlyChangesLooks() const override { return true; }

  private:
    Color3B _from;
    // Signed and 16 bits wide, because a change may be negative or span the whole channel: from
    // 200 to 50 is -150, which a std::uint8_t can't hold.
    std::int16_t _dr = 0, _dg = 0, _db = 0;
};

}  // namespace engine
