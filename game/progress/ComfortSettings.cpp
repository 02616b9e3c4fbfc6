/*
 * Holds the choices in memory and copies each change into the store that load was given. Numbers
 * are checked against the lists of allowed values both on reading and on setting, so neither an
 * odd stored number nor an odd argument reaches the getters. Until load has run, the setters
 * change memory only, and a later load replaces what they set.
 */
#include "game/progress/ComfortSettings.h"

#include <algorithm>

#include "engine/platform/UserDefault.h"
#include "game/progress/SavedKeys.h"

namespace {

// Serves both as the list of valid values and as the order in which the dialog steps through them.
// Zero has to stay in it, being the fallback for anything else.
constexpr int kIdleHintChoices[] = {0, 5, 10, 20};
constexpr ComfortSettings::CascadeSpeed kSpeeds[] = {ComfortSettings::CascadeSpeed::Normal,
                                                     ComfortSettings::CascadeSpeed::OneAndHalf,
                                                     ComfortSettings::CascadeSpeed::Double};

// Turns a plain number into a speed only if it is listed: 3 gives OneAndHalf, 7 gives Normal.
ComfortSettings::CascadeSpeed speedOfHalves(int halves) {
    for (auto speed : kSpeeds) {
        if (static_cast<int>(speed) == halves) {
            return speed;
        }
    }
    return ComfortSettings::CascadeSpeed::Normal;
}

}  // namespace

void ComfortSettings::load(engine::UserDefault& store) {
    // Only the address is kept, so the store has to outlive this object or be replaced by another
    // load.
    _store = &store;
    _reducedMotion = store.getBoolForKey(SavedKeys::key(SavedKeys::kReducedMotion), false);
    _cascadeSpeed =
        speedOfHalves(store.getIntegerForKey(SavedKeys::key(SavedKeys::kCascadeSpeed), 2));
    _gentleClock = store.getBoolForKey(SavedKeys::key(SavedKeys::kGentleClock), false);
    const int idle = store.getIntegerForKey(SavedKeys::key(SavedKeys::kIdleHint), 0);
    const auto choices = idleHintChoices();
    // A stored 7 is taken as 0 in memory; the store itself keeps the 7 until the next
    // setIdleHintSeconds.
    _idleHintSeconds = std::find(choices.begin(), choices.end(), idle) != choices.end() ? idle : 0;
    _questHint = store.getBoolForKey(SavedKeys::key(SavedKeys::kQuestHint), false);
}

void ComfortSettings::setReducedMotion(bool on) {
    _reducedMotion = on;
    if (_store) {
        _store->setBoolForKey(SavedKeys::key(SavedKeys::kReducedMotion), on);
    }
}

void ComfortSettings::setCascadeSpeed(CascadeSpeed speed) {
    // An enum class can carry any number through a cast, so the argument is checked too, and the
    // checked value is what gets stored.
    _cascadeSpeed = speedOfHalves(static_cast<int>(speed));
    if (_store) {
        _store->setIntegerForKey(SavedKeys::key(SavedKeys::kCascadeSpeed),
                                 static_cast<int>(_cascadeSpeed));
    }
}

ComfortSettings::StepRate ComfortSettings::stepRate(CascadeSpeed speed) {
    const int halves = static_cast<int>(speed);
    // Keeps the rate in whole numbers: 4 halves become 2 steps in 1 frame, while 3 cannot be
    // halved evenly and become 3 steps in 2 frames.
    return halves % 2 == 0 ? StepRate{halves / 2, 1} : StepRate{halves, 2};
}

std::string ComfortSettings::nameOf(CascadeSpeed speed) {
    switch (speed) {
        case CascadeSpeed::OneAndHalf:
            return "1.5x";
        case CascadeSpeed::Double:
            return "2x";
        case CascadeSpeed::Normal:
            break;
    }
    return "1x";
}

void ComfortSettings::setGentleClock(bool on) {
    _gentleClock = on;
    if (_store) {
        _store->setBoolForKey(SavedKeys::key(SavedKeys::kGentleClock), on);
    }
}

void ComfortSettings::setIdleHintSeconds(int seconds) {
    const auto choices = idleHintChoices();
    // An unlisted number such as 7 switches the hint off instead of moving to the nearest choice.
    _idleHintSeconds =
        std::find(choices.begin(), choices.end(), seconds) != choices.end() ? seconds : 0;
    if (_store) {
        _store->setIntegerForKey(SavedKeys::key(SavedKeys::kIdleHint), _idleHintSeconds);
    }
}

std::span<const int> ComfortSettings::idleHintChoices() {
    // The span points at a constant array that lives as long as the program, so callers may keep
    // it.
    return kIdleHintChoices;
}

void ComfortSettings::setQuestHint(bool on) {
    _questHint = on;
    if (_store) {
        _store->setBoolForKey(SavedKeys::key(SavedKeys::kQuestHint), on);
    }
}
