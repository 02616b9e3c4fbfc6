// Loading work spread over frames: steps run in order, each frame runs at least one and stops
// at its share of time, a step not done comes back at the next frame.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "game/shell/screens/LoadingSteps.h"

namespace {

using Clock = LoadingSteps::Clock;

TEST(LoadingStepsTest, StepsRunInOrderForTheirShareOfEachFrame) {
    std::string ran;
    LoadingSteps steps;
    steps.add([&] { ran += "a"; });
    // A long step: what comes after it waits for the next frame.
    steps.add([&] {
        ran += "b";
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    });
    int calls = 0;
    steps.add([&](Clock::time_point) {
        ran += "c";
        return ++calls == 3;  // done at its third call
    });
    steps.add([&] { ran += "d"; });

    EXPECT_FALSE(steps.runFor(0.001));
    EXPECT_EQ(ran, "ab");
    // A frame with no time left still takes one call.
    EXPECT_FALSE(steps.runFor(0));
    EXPECT_EQ(ran, "abc");
    EXPECT_TRUE(steps.runFor(0.5));
    EXPECT_EQ(ran, "abcccd");
    EXPECT_TRUE(steps.isDone());
    EXPECT_TRUE(steps.runFor(0.5));

    LoadingSteps atOnce;
    int repeats = 0;
    atOnce.add([&](Clock::time_point) { return ++repeats == 4; });
    atOnce.runAll();
    EXPECT_EQ(repeats, 4);
    EXPECT_TRUE(atOnce.isDone());
}

}  // namespace
