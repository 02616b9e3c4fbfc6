// GameFunction: the game's small shared helpers. `_getKey` is the only link between a readable
// key name and the saved store: every entry is kept under the MD5 of its name, so it must give
// the same answer on every run and platform. The time texts are what the clocks show.
//
//     std::string key = GameFunction::_getKey("XL_LEVEL_NOW");       // 32 lower-case hex digits
//     GameFunction::convertIntToTime(3723000, true);                 // "01h:02m:03s"
//     GameFunction::utf8_strlen("caf\xc3\xa9");                      // 4
#pragma once

#include <cstdint>
#include <string>

class GameFunction {
  public:
    // The MD5 of the name's bytes, as 32 lower-case hexadecimal digits, nothing added.
    static std::string _getKey(std::string name);

    // Days (only when there are some), hours, minutes and seconds of ms, two digits each:
    // "1d 05h:03m:09s" with letters, "1d 05:03:09" without. A negative time reads as zero.
    static std::string convertIntToTime(double ms, bool letters);
    // The time left until targetMs (milliseconds since the system clock's epoch); zero when it
    // has passed.
    static std::string countDownTime(double targetMs, bool letters);
    // The same, measured from nowMs instead of the system clock.
    static std::string countDownTimeFrom(double targetMs, double nowMs, bool letters);
    static bool isTimeZero(const std::string& text);

    // The number of UTF-8 characters, or 0 when a byte cannot start one.
    static int utf8_strlen(const std::string& text);
};
