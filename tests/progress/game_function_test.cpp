/*
 * Checks the time texts, countdowns and character counts of GameFunction by comparing fixed inputs
 * with exact results; the tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/progress/GameFunction.h"

namespace {

TEST(GameFunctionTest, TimeTexts) {
    // 90061000 ms is 90061 s, that is one day of 86400 s plus 1 h, 1 min and 1 s. The day part
    // appears only when it is not zero, and fractions of a second are dropped, so 59999 gives 59
    // s.
    struct Case {
        double ms;
        bool letters;
        const char* text;
    };
    const Case cases[] = {
        {3723000, true, "01h:02m:03s"},
        {3723000, false, "01:02:03"},
        {90061000, true, "1d 01h:01m:01s"},
        {90061000, false, "1d 01:01:01"},
        {0, true, "00h:00m:00s"},
        {999, false, "00:00:00"},
        {59999, false, "00:00:59"},
        // Days run modulo a year: 365 days and one second show only the second.
        {365.0 * 86400000 + 1000, true, "00h:00m:01s"},
        {-5000, false, "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFunction::convertIntToTime(c.ms, c.letters), c.text) << c.ms;
    }
}

TEST(GameFunctionTest, CountDownStopsAtZero) {
    // 3500 ms remain, which is cut down to 3 seconds, not rounded to 4.
    EXPECT_EQ(GameFunction::countDownTimeFrom(10000, 6500, false), "00:00:03");
    EXPECT_EQ(GameFunction::countDownTimeFrom(10000, 10000, true), "00h:00m:00s");
    EXPECT_EQ(GameFunction::countDownTimeFrom(10000, 20000, false), "00:00:00");
    // No current time is passed here: a target of 0 must already be reached, and one of 1e14 must
    // still lie ahead.
    EXPECT_TRUE(GameFunction::isTimeZero(GameFunction::countDownTime(0, true)));
    EXPECT_FALSE(GameFunction::isTimeZero(GameFunction::countDownTime(1e14, false)));
}

TEST(GameFunctionTest, OnlyTheTwoZeroTextsAreZero) {
    EXPECT_TRUE(GameFunction::isTimeZero("00:00:00"));
    EXPECT_TRUE(GameFunction::isTimeZero("00h:00m:00s"));
    EXPECT_FALSE(GameFunction::isTimeZero("00:00:01"));
    // The text must match exactly, so a zero time with one digit fewer is not recognised.
    EXPECT_FALSE(GameFunction::isTimeZero("0:00:00"));
    EXPECT_FALSE(GameFunction::isTimeZero(""));
}

TEST(GameFunctionTest, Utf8CharacterCount) {
    struct Case {
        // The count is of characters, not bytes: the euro sign takes three bytes, so its five-byte
        // text counts 3. An invalid byte turns the whole result into 0, even after a valid letter.
        // The literal with \x80 is split because the b would otherwise be read as another hex
        // digit.
        std::string text;
        int count;
    };
    const Case cases[] = {
        {"", 0},
        {"Kelm", 4},
        {"caf\xc3\xa9", 4},
        {"\xe2\x82\xac 5", 3},
        {"\xf0\x9f\x8c\xbc!", 2},
        {"a\x80"
         "b",
         0},  // a continuation byte cannot start a character
        {"\xff", 0},
        {"\xc3", 1},  // a cut-off character still counts as one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFunction::utf8_strlen(c.text), c.count) << c.text;
    }
}

}  // namespace
