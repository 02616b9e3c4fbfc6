/*
 * Copies a pattern while replacing its single integer conversion, checking the syntax by hand
 * before snprintf sees it.
 */
#include "game/libs/WNameFormat.h"

#include <cctype>
#include <cstdio>
#include <cstring>

std::string WNameFormat::fill(const std::string& pattern, int value) {
    std::string result;
    bool filled = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            result += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        // One conversion: flags, width, precision, then d or i.
        std::size_t end = i + 1;
        while (end < pattern.size() && std::strchr("-+ 0#", pattern[end])) {
            ++end;
        }
        auto skipDigits = [&pattern, &end] {
            while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end]))) {
                ++end;
            }
        };
        skipDigits();
        if (end < pattern.size() && pattern[end] == '.') {
            ++end;
            skipDigits();
        }
        // Rejects a second conversion, a pattern that ends too early, any type but d or i, and a
        // conversion longer than 13 characters.
        if (filled || end >= pattern.size() || (pattern[end] != 'd' && pattern[end] != 'i') ||
            end - i > 12) {
            return {};
        }
        // Only the checked piece is used as a format. For "%05d", end stops on the d three places
        // after the percent sign, and the value 7 gives "00007". Output beyond 63 characters is
        // cut off.
        std::string conversion = pattern.substr(i, end - i + 1);
        char digits[64];
        std::snprintf(digits, sizeof digits, conversion.c_str(), value);
        result += digits;
        filled = true;
        i = end;
    }
    return filled ? result : std::string();
}
