// A window too large for the screen shrinks to fit it and keeps its shape; one that fits, or a
// screen of no known size, leaves it as it is.
#include <gtest/gtest.h>

#include "app/desktop/WindowMemory.h"

namespace {

using tessaro::desktop::WindowPlacement;

TEST(WindowPlacement, ShrinksToFitTheScreenKeepingItsShape) {
    struct Case {
        WindowPlacement asked;
        int screenWidth, screenHeight;
        WindowPlacement fitted;
    };
    const Case cases[] = {
        {{480, 853, false}, 1920, 1080, {480, 853, false}},  // fits
        {{480, 853, true}, 640, 480, {270, 480, true}},      // the height limits
        {{1600, 900, false}, 800, 800, {800, 450, false}},   // the width limits
        {{720, 1560, false}, 1920, 1040, {480, 1040, false}},
        {{480, 853, false}, 0, 0, {480, 853, false}},  // no screen known
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.asked.fittedInto(c.screenWidth, c.screenHeight), c.fitted)
            << c.asked.width << "x" << c.asked.height << " on " << c.screenWidth << "x"
            << c.screenHeight;
    }
}

}  // namespace
