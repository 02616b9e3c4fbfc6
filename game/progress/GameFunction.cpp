/*
 * Turns names into MD5 keys, milliseconds into clock text and UTF-8 bytes into a character count,
 * keeping no state between calls. A countdown runs from countDownTime through countDownTimeFrom to
 * convertIntToTime. zeroTime supplies the text for a finished clock, and isTimeZero compares
 * against those same strings, so the two formats must change together.
 */
#include "game/progress/GameFunction.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/protection/WEncrypt.h"

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

std::string twoDigits(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "%02lld", static_cast<long long>(value));
    return text;
}

std::string zeroTime(bool letters) {
    return letters ? "00h:00m:00s" : "00:00:00";
}

}  // namespace

std::string GameFunction::_getKey(std::string name) {
    return WEncrypt::Md5::md5(name);
}

std::string GameFunction::convertIntToTime(double ms, bool letters) {
    // Far beyond any clock the game shows, and keeps the conversion defined.
    constexpr double kLongest = 1e15;
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // reads as zero.
    if (!(ms > 0)) {
        return zeroTime(letters);
    }
    // Worked example: 104589000 ms is 1 day, 29 hours in total (29 % 24 = 5), 1743 minutes (3) and
    // 104589 seconds (9), giving "1d 05:03:09". Days wrap at 365, so exactly 365 days shows no day
    // part.
    const auto whole = static_cast<std::int64_t>(std::fmin(ms, kLongest));
    const std::int64_t days = whole / kDay % 365;
    std::string text;
    if (days > 0) {
        text = std::to_string(days) + "d ";
    }
    text += twoDigits(whole / kHour % 24) + (letters ? "h:" : ":");
    text += twoDigits(whole / kMinute % 60) + (letters ? "m:" : ":");
    text += twoDigits(whole / kSecond % 60) + (letters ? "s" : "");
    return text;
}

std::string GameFunction::countDownTime(double targetMs, bool letters) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return countDownTimeFrom(targetMs, static_cast<double>(now.count()), letters);
}

std::string GameFunction::countDownTimeFrom(double targetMs, double nowMs, bool letters) {
    const double left = targetMs - nowMs;
    return left > 0 ? convertIntToTime(left, letters) : zeroTime(letters);
}

// A remainder under one second, such as 999 ms, is cut to the zero text and so counts as zero
// here.
bool GameFunction::isTimeZero(const std::string& text) {
    return text == zeroTime(false) || text == zeroTime(true);
}

int GameFunction::utf8_strlen(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            i += 1;
        } else if ((lead & 0xe0) == 0xc0) {
            i += 2;
        } else if ((lead & 0xf0) == 0xe0) {
            i += 3;
        } else if ((lead & 0xf8) == 0xf0) {
            i += 4;
        } else {
            // A continuation byte or other invalid lead discards the count so far, and the whole
            // text yields 0.
            return 0;
        }
    }
    return count;
}
