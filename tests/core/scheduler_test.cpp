/*
 * Checks when and in what order scheduled callbacks run. Three tests go through the director,
 * where stepping frames fires node timers and tasks posted by other threads; one steps a scheduler
 * of its own by hand. Callbacks write to the test's locals, which are read once the frames have
 * run.
 */
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTest.h"

namespace {

using tessaro::testing::EngineTest;

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    std::vector<unsigned long long> calls;
    // First call after 0.5 s, then every 0.25 s, two more times.
    node->schedule([&](float) { calls.push_back(director().getTotalFrames() + 1); }, 0.25f, 2, 0.5f,
                   "tick");
    advance(3);
    // At 60 frames a second 0.5 s is 30 frames and 0.25 s is 15. The frame in progress is not yet
    // counted, hence the + 1 in the callback.
    EXPECT_EQ(calls, (std::vector<unsigned long long>{30, 45, 60}));
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndMayUnscheduleThemselves) {
    engine::Scheduler scheduler;
    std::vector<int> order;
    int keyA = 0, keyB = 0, keyC = 0;
    scheduler.scheduleUpdate([&](float) { order.push_back(2); }, &keyA, 5, false);
    scheduler.scheduleUpdate(
        [&](float) {
            order.push_back(1);
            scheduler.unscheduleUpdate(&keyB);
        },
        &keyB, -1, false);
    scheduler.scheduleUpdate([&](float) { order.push_back(3); }, &keyC, 5, false);
    scheduler.update(0.016f);
    scheduler.update(0.016f);
    // Priority -1 runs first and the two at 5 keep the order they were added in. The first removes
    // itself while running, so the second pass gives only 2 and 3.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 2, 3}));
}

TEST_F(SchedulerTest, TimeScaleSpeedsEverythingUp) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.0f, "second");
    director().getScheduler()->setTimeScale(2);
    advance(5);
    EXPECT_EQ(calls, 10);
}

TEST_F(SchedulerTest, EightThreadsHandOverTasksWithoutLossInOrder) {
    constexpr std::size_t kThreads = 8;
    constexpr int kTasks = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    auto* scheduler = director().getScheduler();
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i) {
                scheduler->performInMainThread([&seen, t, i] { seen[t].push_back(i); });
            }
        });
    }
    // Frames keep running while the threads post: tasks land on whichever frame comes next.
    for (int frame = 0; frame < 50; ++frame) {
        frames(1);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Tasks posted after the loop's last frame are still waiting; with every thread joined, one
    // more frame runs them all.
    frames(1);
    for (std::size_t t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasks));
        for (int i = 0; i < kTasks; ++i) {
            // Order is promised within one thread's tasks, not between threads.
            ASSERT_EQ(seen[t][static_cast<std::size_t>(i)], i);
        }
    }
}

}  // namespace
