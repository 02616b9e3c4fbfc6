/*
 * Checks the splitting of a millisecond count into days, hours, minutes and seconds, and the scale
 * worked out from the design and device sizes, which are kept as shared static state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/libs/WClock.h"
#include "game/libs/WDesign.h"

namespace {

// 366 days, 25 hours and 61 seconds make 367 days, 1 hour, 1 minute and 1 second; days wrap at
// 365, which leaves 2. Fractions are cut toward zero, so -61000 ms gives -1 minute and -1 second,
// and NaN gives zeros.
TEST(WClock, SplitsMillisecondsIntoTheirParts) {
    const struct {
        double ms;
        int seconds, minutes, hours, days;
    } cases[] = {
        {0, 0, 0, 0, 0},          {90500.0, 30, 1, 0, 0},
        {999.9, 0, 0, 0, 0},      {(366.0 * 86400 + 25 * 3600 + 61) * 1000, 1, 1, 1, 2},
        {-61000.0, -1, -1, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const WClock::Time time = WClock::convertToTime(c.ms);
        EXPECT_EQ(time.seconds, c.seconds) << c.ms;
        EXPECT_EQ(time.minutes, c.minutes) << c.ms;
        EXPECT_EQ(time.hours, c.hours) << c.ms;
        EXPECT_EQ(time.days, c.days) << c.ms;
    }
    // Far beyond 64 bits is taken at the limit rather than wrapping into nonsense.
    EXPECT_GE(WClock::convertToTime(1e300).days, 0);
}

TEST(WDesign, ScaleIsDesignOverDeviceWidthOnceBothAreSet) {
    // A zero design width counts as not set and gives scale 1; once both are set, 480 / 800 = 0.6.
    WDesign::setDesignSize({0, 0});
    WDesign::setDeviceSize({800, 1422});
    EXPECT_FLOAT_EQ(WDesign::getScale(), 1.0f);
    WDesign::setDesignSize({480, 853});
    EXPECT_FLOAT_EQ(WDesign::getScale(), 0.6f);
    EXPECT_FLOAT_EQ(WDesign::getDeviceSize().height, 1422.0f);
}

}  // namespace
