/*
 * Reads the wall clock and splits a millisecond count into display parts.
 */
#include "game/libs/WClock.h"

#include <chrono>
#include <cmath>

std::int64_t WClock::getNowTimeMilisecond() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

WClock::Time WClock::convertToTime(double milliseconds) {
    // A double beyond 2^63 has no 64-bit value, and converting it would be undefined.
    constexpr double kLimit = 9.2e18;
    // Must come before the clamp: fmin and fmax drop a NaN argument, which would turn it into the
    // upper limit instead of 0.
    if (std::isnan(milliseconds)) {
        milliseconds = 0;
    }
    const auto ms = static_cast<std::int64_t>(std::fmax(-kLimit, std::fmin(kLimit, milliseconds)));
    Time time;
    // Each part is the remainder after the larger units, so 90061000 ms gives 1 in all four.
    // Integer division truncates, so a negative input gives negative or zero parts.
    time.seconds = static_cast<std::int32_t>(ms / 1000 % 60);
    time.minutes = static_cast<std::int32_t>(ms / 60000 % 60);
    time.hours = static_cast<std::int32_t>(ms / 3600000 % 24);
    time.days = static_cast<std::int32_t>(ms / 86400000 % 365);
    return time;
}
