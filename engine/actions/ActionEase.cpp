/*
 * Reshapes the progress of an inner action: update() sends t through the subclass's ease() and
 * hands the result to the inner action's update(). Starting and stopping are passed on as well, so
 * the inner action has its target before the first update. The curves keep no state and depend on
 * t alone.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

// Four pieces of one parabola, each later one shifted and raised to make a smaller bounce. For t =
// 0.5 the second applies: t becomes about -0.045, and 7.5625 * t * t + 0.75 gives about 0.766.
float bounceOut(float t) {
    if (t < 1 / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) {
        _inner->startWithTarget(target);
    }
}

void ActionEase::stop() {
    // An inner action without a target was not started or has already been stopped, so it is left
    // alone.
    if (_inner && _inner->getTarget()) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (_inner) {
        // The end state is exact whatever the curve does near 1.
        _inner->update(t >= 1 ? 1 : ease(t));
    }
}

float EaseBackIn::ease(float t) const {
    // Dips below 0 before it rises: t = 0.5 gives about -0.088, so the inner action briefly moves
    // backwards.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    t -= 1;
    // The mirror of EaseBackIn, passing 1 before it settles: t = 0.5 gives about 1.088.
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float EaseBackInOut::ease(float t) const {
    const float overshoot = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) {
        return t * t * ((overshoot + 1) * t - overshoot) / 2;
    }
    t -= 2;
    return t * t * ((overshoot + 1) * t + overshoot) / 2 + 1;
}

float EaseBounceIn::ease(float t) const {
    return 1 - bounceOut(1 - t);
}
float EaseBounceOut::ease(float t) const {
    return bounceOut(t);
}
float EaseBounceInOut::ease(float t) const {
    return t < 0.5f ? (1 - bounceOut(1 - t * 2)) * 0.5f : bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

float EaseExponentialIn::ease(float t) const {
    // The power is still about 0.001 at t = 0, and the subtraction takes that off. It leaves 0.999
    // at t = 1, where update() passes exactly 1 instead.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f;
}
float EaseExponentialOut::ease(float t) const {
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
float EaseExponentialInOut::ease(float t) const {
    if (t <= 0 || t >= 1) {
        return t;
    }
    t *= 2;
    return t < 1 ? 0.5f * std::pow(2.0f, 10 * (t - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * kPi / 2);
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2);
}
float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1);
}

}  // namespace engine
