// Wall-clock helpers for what the player sees as dates and durations (never for game timing,
// which runs on the engine's frames).
//
//     WClock::Time left = WClock::convertToTime(90500.0);   // 30 s, 1 min, 0 h, 0 days
#pragma once

#include <cstdint>

class WClock {
  public:
    struct Time {
        std::int32_t seconds = 0;
        std::int32_t minutes = 0;
        std::int32_t hours = 0;
        std::int32_t days = 0;
    };

    // Milliseconds since 1970.
    static std::int64_t getNowTimeMilisecond();
    // Each part taken from the whole milliseconds: seconds mod 60, minutes mod 60, hours mod 24,
    // days mod 365. Values beyond what 64 bits hold are taken at that limit; NaN as 0.
    static Time convertToTime(double milliseconds);
};
