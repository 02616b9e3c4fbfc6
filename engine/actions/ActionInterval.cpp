/*
 * Runs changes that take time: a clock turns each frame's seconds into a progress t, and update(t)
 * puts the target in the state for it. Sequence, Spawn and Repeat drive their parts through
 * update(), so the parts' own clocks stand still; RepeatForever calls step() on its inner action
 * and reads that action's clock. Moves, scales, turns and colour changes read their start state in
 * startWithTarget(), which must come before update(). The quiet methods work out from the same
 * clocks how long nothing needs a full step.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Fixed steps of 1/60 s add up to a hair less than their sum; without slack a 0.2 s wait would
// end one frame late.
constexpr double kTimeSlack = 1e-5;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rounds to the nearest value instead of cutting off: halfway from 0 to 255 is 127.5, which gives
// 128.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(lerp(a, b, t)));
}

std::uint8_t clampByte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// The signed turn of at most 180 degrees that leads from one angle to the other. From 350 to 10
// the difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20. Exactly
// half a turn keeps its sign.
float shortestTurn(float from, float to) {
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180) {
        diff -= 360;
    } else if (diff < -180) {
        diff += 360;
    }
    return diff;
}

// A negative duration is raised to 0, so no action made here runs backwards in time.
template <typename T>
T* withDuration(float duration) {
    T* action = makeAutoreleased<T>();
    action->setDuration(std::max(duration, 0.0f));
    return action;
}

// The target serves as the mark of a running action: one that was never started, or was stopped
// already, has none and is left alone.
template <typename Container>
void stopStarted(Container& actions) {
    for (auto& action : actions) {
        if (action->getTarget()) {
            action->stop();
        }
    }
}

}  // namespace

// Setting the clock back to zero is what lets a holder run the same action round after round.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

// Goes by the clock alone, so an action of length 0 counts as done from its start.
bool ActionInterval::isDone() const {
    return _elapsed + kTimeSlack >= _duration;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // Progress is exactly 1 on the step that ends the action, even when the clock is a hair short
    // or well past the end. Before that it is the plain share: 0.05 s into a 0.2 s action gives
    // 0.25.
    float t = 1;
    if (_duration > 0 && _elapsed + kTimeSlack < _duration) {
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    }
    update(t);
}

void ActionInterval::countStep(float dt) {
    // The same sum as step()'s, so the action ends on the very step it would have.
    const double elapsed = _elapsed + dt;
    if (elapsed + kTimeSlack >= _duration) {
        step(dt);
        return;
    }
    _elapsed = elapsed;
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    return true;
}

DelayTime* DelayTime::create(float duration) {
    return withDuration<DelayTime>(duration);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// _ends holds the time at which each part ends, counted from the start of the sequence: lengths
// 0.5, 0 and 0.3 give 0.5, 0.5 and 0.8. Null entries are skipped, so _actions and _ends keep the
// same length and share their indexes.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = makeAutoreleased<Sequence>();
    float end = 0;
    for (auto* action : actions) {
        if (!action) {
            continue;
        }
        sequence->_actions.emplace_back(action);
        end += action->getDuration();
        sequence->_ends.push_back(end);
    }
    sequence->setDuration(end);
    return sequence;
}

// No part is started here. Each one starts in update() when its turn comes, so it reads the target
// as the parts before it left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

// Parts before _current were stopped as they ended and those after it have not begun, so at most
// one needs stopping.
void Sequence::stop() {
    if (_currentStarted && _current < _actions.size()) {
        _actions[_current]->stop();
    }
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = t >= 1 ? _duration : static_cast<double>(t) * _duration;
    // One call may pass through several parts. With ends at 0.5, 0.5 and 0.8, a step to 0.5 s ends
    // the first part, runs the instant after it and starts the third at progress 0.
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].get();
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        float begin = _current == 0 ? 0 : _ends[_current - 1];
        float end = _ends[_current];
        // At t = 1 every part left is brought to its end in order, so a long frame skips no
        // callback.
        if (t >= 1 || now + kTimeSlack >= end) {
            action->update(1);
            // The step may have stopped this sequence (a callback that stops its node's actions).
            if (!_target) {
                return;
            }
            // The finished part is stopped before the next one starts, and the index moves on only
            // after that.
            action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        float length = action->getDuration();
        // Progress within the part: 0.65 s into the sequence, a part running from 0.5 to 0.8 is at
        // 0.5. A part without length gets 1, which avoids dividing by zero.
        action->update(length > 0 ? static_cast<float>((now - begin) / length) : 1);
        return;
    }
}

// With a looks-only part of 0.5 s followed by a callback, the answer at 0.2 s is 0.3: the first
// part is passed over and the callback begins at 0.5.
double Sequence::rulesQuietFrom(double elapsed) const {
    // Parts that only change looks pass quietly, the steps from one to the next among them;
    // the rules wake where the first part that may do more begins, or within it once it runs.
    for (std::size_t i = _current; i < _actions.size(); ++i) {
        const FiniteTimeAction* action = _actions[i].get();
        if (action->onlyChangesLooks()) {
            continue;
        }
        const double begin = i == 0 ? 0 : _ends[i - 1];
        if (i == _current && _currentStarted) {
            // The part's own end is a limit too, because the next part starts there.
            return std::min(action->rulesQuietFrom(elapsed - begin), _ends[i] - elapsed);
        }
        return begin - elapsed;
    }
    // Only looks are left, so the next thing that matters is the end of the sequence itself.
    return _duration - elapsed;
}

double Sequence::quietFrom(double elapsed) const {
    // Only the action the last update left running can be quiet; once it ends the next one
    // starts, and an instant among them acts at once.
    std::size_t running = 0;
    while (running < _actions.size() && elapsed + kTimeSlack >= _ends[running]) {
        ++running;
    }
    // If the clock already points to another part than the one update() left current, a change of
    // parts is due and the next step must be a full one.
    if (running != _current || running >= _actions.size()) {
        return 0;
    }
    // An action not started yet knows nothing of its run, except a plain wait (a loop that has
    // just come round to its first wait).
    const FiniteTimeAction* action = _actions[running].get();
    if (!_currentStarted && !dynamic_cast<const DelayTime*>(action)) {
        return 0;
    }
    const double begin = running == 0 ? 0 : _ends[running - 1];
    return std::min(action->quietFrom(elapsed - begin), _ends[running] - elapsed);
}

// An empty sequence answers true, as it has no part that could do more.
bool Sequence::onlyChangesLooks() const {
    return std::all_of(_actions.begin(), _actions.end(),
                       [](const auto& action) { return action->onlyChangesLooks(); });
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// The parts run side by side, so the longest sets the length: 0.2 s and 0.5 s make 0.5 s. Null
// entries are dropped.
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = makeAutoreleased<Spawn>();
    float longest = 0;
    for (auto* action : actions) {
        if (action) {
            spawn->_actions.emplace_back(action);
            longest = std::max(longest, action->getDuration());
        }
    }
    spawn->setDuration(longest);
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Sized at the start and not in create(): until then its length differs from that of a filled
    // _actions, which is how the quiet methods tell that the spawn has not started.
    _finished.assign(_actions.size(), false);
    for (auto& action : _actions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    stopStarted(_actions);
    ActionInterval::stop();
}

// Each part gets progress by its own length, not the spawn's. At 0.1 s, a 0.2 s part is at 0.5 and
// a 0.5 s part at 0.2.
void Spawn::update(float t) {
    double now = t >= 1 ? _duration : static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions[i].get();
        float length = action->getDuration();
        bool ends = t >= 1 || now + kTimeSlack >= length;
        action->update(ends || length <= 0 ? 1 : static_cast<float>(now / length));
        // A part may have stopped the whole spawn from within its update; stop() has then dealt
        // with the other parts, so the loop must not go on to them.
        if (!_target) {
            return;
        }
        if (ends) {
            action->stop();
            // Keeps a part that ended early from being updated again after its stop, while longer
            // ones run on.
            _finished[i] = true;
        }
    }
}

double Spawn::rulesQuietFrom(double elapsed) const {
    if (_finished.size() != _actions.size()) {
        return 0;
    }
    // Only the parts that may do more than looks wake the rules, when they act or end.
    double quietest = _duration - elapsed;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i] && !_actions[i]->onlyChangesLooks()) {
            const double length = _actions[i]->getDuration();
            quietest = std::min({quietest, _actions[i]->rulesQuietFrom(elapsed), length - elapsed});
        }
    }
    return quietest;
}

// Unlike rulesQuietFrom(), this counts parts that only change looks as well. The shortest quiet
// time among the unfinished parts decides, cut off where any of them ends.
double Spawn::quietFrom(double elapsed) const {
    if (_finished.size() != _actions.size()) {
        return 0;
    }
    double quiet = _duration - elapsed;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            const double length = _actions[i]->getDuration();
            quiet = std::min({quiet, _actions[i]->quietFrom(elapsed), length - elapsed});
        }
    }
    return quiet;
}

bool Spawn::onlyChangesLooks() const {
    return std::all_of(_actions.begin(), _actions.end(),
                       [](const auto& action) { return action->onlyChangesLooks(); });
}

// At least one round is run, even if 0 is asked for. Four rounds of a 0.3 s action make a duration
// of 1.2 s.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = makeAutoreleased<Repeat>();
    repeat->_inner = action;
    repeat->_times = std::max(times, 1u);
    repeat->setDuration(action ? action->getDuration() * static_cast<float>(repeat->_times) : 0);
    return repeat;
}

// The first round starts here; update() starts the later ones.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_inner) {
        _inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (_inner && _inner->getTarget()) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_inner) {
        return;
    }
    // Progress counted in rounds: at t = 0.6 of 4 rounds it is 2.4, so two rounds are finished and
    // the third stands at 0.4.
    double progress = t >= 1 ? _times : static_cast<double>(t) * _times;
    // The test on t brings all remaining rounds to their end at t = 1. An instant repeated 3 times
    // has length 0, gets its single update at 1 and acts 3 times here.
    while (_completed < _times && (t >= 1 || progress + kTimeSlack >= _completed + 1)) {
        _inner->update(1);
        if (!_target) {
            return;
        }
        _inner->stop();
        ++_completed;
        // The inner action is not restarted after the last round, so the target stays in its end
        // state.
        if (_completed < _times) {
            _inner->startWithTarget(_target);
        }
    }
    if (_completed < _times) {
        _inner->update(static_cast<float>(progress - _completed));
    }
}

double Repeat::quietFrom(double elapsed) const {
    return _quietFrom(elapsed, &FiniteTimeAction::quietFrom);
}

double Repeat::rulesQuietFrom(double elapsed) const {
    // Looks-only rounds restart without waking the rules, so the whole rest of the run is quiet.
    return onlyChangesLooks() ? _duration - elapsed
                              : _quietFrom(elapsed, &FiniteTimeAction::rulesQuietFrom);
}

// The shared sum behind both quiet methods; the member pointer picks which question is put to the
// inner action, and the call through it still reaches that action's override.
double Repeat::_quietFrom(double elapsed, double (FiniteTimeAction::*quiet)(double) const) const {
    const double length = _inner ? _inner->getDuration() : 0;
    if (length <= 0 || _completed >= _times) {
        return 0;
    }
    // Each round's end restarts the inner action, which may show its first state again.
    const double within = elapsed - _completed * length;
    if (within < 0 || within + kTimeSlack >= length) {
        return 0;
    }
    return std::min((_inner.get()->*quiet)(within), length - within);
}

// Takes an ActionInterval because the loop needs an inner action with a clock of its own. No
// duration is set, as there is no end to count towards.
RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = makeAutoreleased<RepeatForever>();
    repeat->_inner = action;
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) {
        _inner->startWithTarget(target);
    }
}

void RepeatForever::stop() {
    if (_inner && _inner->getTarget()) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_inner) {
        return;
    }
    _inner->step(dt);
    // The target is checked first: a callback inside the step may have stopped the loop, and then
    // no new round may start.
    if (!_target || !_inner->isDone()) {
        return;
    }
    // Carry the overshoot into the next round so the loop keeps its period exactly.
    double over = _inner->getElapsed() - _inner->getDuration();
    _inner->startWithTarget(_target);
    if (over > kTimeSlack && _inner->getDuration() > 0) {
        _inner->step(static_cast<float>(over));
    }
}

void RepeatForever::countStep(float dt) {
    // A round that ends restarts the inner action from where its last state left the target:
    // that step is a full one, so every round starts as it would have.
    if (!_inner || _inner->getElapsed() + dt + kTimeSlack >= _inner->getDuration()) {
        step(dt);
        return;
    }
    // Only the inner clock moves, as in step(); the quiet methods of the loop read that same
    // clock.
    _inner->countStep(dt);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = withDuration<MoveBy>(duration);
    action->_delta = delta;
    return action;
}

// The start is read when the action begins and not when it is made, so a move waiting in a
// sequence sets off from where the node then stands.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

// Worked out from the start each time and not added frame by frame, so rounding does not build up.
// It also overwrites any position set by others while the move runs.
void MoveBy::update(float t) {
    if (_target) {
        _target->setPosition(_start + _delta * t);
    }
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = withDuration<MoveTo>(duration);
    action->_end = position;
    return action;
}

// The destination becomes an offset from the current place, found anew at each start; run again
// from its destination, the move has an offset of zero.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - _start;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = withDuration<JumpBy>(duration);
    action->_delta = delta;
    action->_height = height;
    action->_jumps = std::max(jumps, 1);
    return action;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) {
        return;
    }
    float hops = t * static_cast<float>(_jumps);
    float frac = t >= 1 ? 0 : hops - std::floor(hops);
    // A parabola that is 0 at both ends of a hop and reaches _height in its middle. With two
    // jumps, t = 0.25 gives half a hop and 4 * 0.5 * 0.5 = 1, the full height; at the end frac is
    // 0, so the node lands without lift.
    float lift = _height * 4 * frac * (1 - frac);
    _target->setPosition(_start + Vec2(_delta.x * t, _delta.y * t + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = withDuration<JumpTo>(duration);
    action->_end = position;
    action->_height = height;
    action->_jumps = std::max(jumps, 1);
    return action;
}

// The base call must come first, as the offset is taken from the _start it reads.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - _start;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = withDuration<BezierBy>(duration);
    action->_config = config;
    return action;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) {
        return;
    }
    float u = 1 - t;
    // A cubic curve relative to the start: its first point is zero, so that term drops out and
    // three remain. At t = 0.5 the weights are 0.375, 0.375 and 0.125.
    Vec2 p = _config.controlPoint1 * (3 * t * u * u) + _config.controlPoint2 * (3 * t * t * u) +
             _config.endPosition * (t * t * t);
    _target->setPosition(_start + p);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = withDuration<BezierTo>(duration);
    action->_absolute = config;
    return action;
}

// The points given are kept untouched in _absolute and the relative ones are made from them at
// each start; writing over the originals would shift the curve on a second run.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _config.controlPoint1 = _absolute.controlPoint1 - _start;
    _config.controlPoint2 = _absolute.controlPoint2 - _start;
    _config.endPosition = _absolute.endPosition - _start;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = withDuration<ScaleTo>(duration);
    action->_endX = scaleX;
    action->_endY = scaleY;
    return action;
}

// Each axis keeps its own difference, so a node scaled unevenly can still end at one common scale.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (_target) {
        _target->setScale(t >= 1 ? _startX + _deltaX : _startX + _deltaX * t,
                          t >= 1 ? _startY + _deltaY : _startY + _deltaY * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = withDuration<ScaleBy>(duration);
    action->_endX = scaleX;
    action->_endY = scaleY;
    return action;
}

// Here _endX and _endY are factors, not final scales: a start of 2 and a factor of 1.5 give a
// difference of 1 and an end at 3. A second run multiplies again.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

// A single angle turns about the z axis.
RotateBy* RotateBy::create(float duration, float degrees) {
    return create(duration, Vec3(0, 0, degrees));
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees) {
    auto* action = withDuration<RotateBy>(duration);
    action->_delta = degrees;
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation3D();
}

// The whole angle is turned through: 720 degrees makes two full turns, where RotateTo would cut it
// down to the shortest way.
void RotateBy::update(float t) {
    if (_target) {
        _target->setRotation3D(_start + _delta * t);
    }
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = withDuration<RotateTo>(duration);
    action->_end = Vec3(0, 0, degrees);
    return action;
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
    auto* action = withDuration<RotateTo>(duration);
    action->_end = degrees;
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation3D();
    // Each axis takes its own shortest way, so the final number may differ from the one asked for
    // by full turns: from 350 to 10 the node ends at 370, which looks the same.
    _delta = Vec3(shortestTurn(_start.x, _end.x), shortestTurn(_start.y, _end.y),
                  shortestTurn(_start.z, _end.z));
}

void RotateTo::update(float t) {
    if (_target) {
        _target->setRotation3D(t >= 1 ? _start + _delta : _start + _delta * t);
    }
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = withDuration<FadeTo>(duration);
    action->_to = opacity;
    return action;
}

// The fade sets off from the opacity the target has now, so one that replaces a half-finished fade
// does not jump.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) {
        _target->setOpacity(lerpByte(_from, _to, t));
    }
}

// Sets the end value alone and does not make the node transparent first.
FadeIn* FadeIn::create(float duration) {
    auto* action = withDuration<FadeIn>(duration);
    action->_to = 255;
    return action;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = withDuration<FadeOut>(duration);
    action->_to = 0;
    return action;
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto* action = withDuration<TintTo>(duration);
    action->_to = Color3B(r, g, b);
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

// The three channels move separately, each rounded to the nearest value.
void TintTo::update(float t) {
    if (_target) {
        _target->setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t),
                                  lerpByte(_from.b, _to.b, t)));
    }
}

// The differences are signed, so a channel can be darkened as well as brightened.
TintBy* TintBy::create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
    auto* action = withDuration<TintBy>(duration);
    action->_dr = dr;
    action->_dg = dg;
    action->_db = db;
    return action;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (!_target) {
        return;
    }
    // The sum is formed as a number that may leave the byte range and is clamped afterwards: 200
    // with a difference of 100 is 250 at t = 0.5 and stops at 255 at the end, where a plain byte
    // would wrap round.
    auto channel = [t](std::uint8_t from, std::int16_t delta) {
        return clampByte(static_cast<int>(std::lround(from + delta * t)));
    };
    _target->setColor(Color3B(channel(_from.r, _dr), channel(_from.g, _dg), channel(_from.b, _db)));
}

// The elapsed time passed in is ignored, because step() moves the inner action's own clock and
// that one tells the place in the round. With no inner action nothing ever happens, hence
// infinity.
double RepeatForever::quietFrom(double) const {
    if (!_inner) {
        return std::numeric_limits<double>::infinity();
    }
    const double within = _inner->getElapsed();
    // The end of the round is a limit as well, since the restart may change the target.
    return std::min(_inner->quietFrom(within), static_cast<double>(_inner->getDuration()) - within);
}

// A loop that only changes looks never ends and calls nothing, so its rounds do not wake the rules
// at all.
double RepeatForever::rulesQuietFrom(double) const {
    if (!_inner || _inner->onlyChangesLooks()) {
        return std::numeric_limits<double>::infinity();
    }
    const double within = _inner->getElapsed();
    return std::min(_inner->rulesQuietFrom(within),
                    static_cast<double>(_inner->getDuration()) - within);
}

}  // namespace engine
