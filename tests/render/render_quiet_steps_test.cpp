// What a loop that sleeps until the next change relies on: the steps the Director calls quiet
// change nothing on show and call nothing, whatever runs (waits, chains, loops, frame
// animations, timers, moves), and a still screen really lets many steps pass between wakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/OffscreenTest.h"

namespace {

using engine::Color4B;

class QuietStepsTest : public tessaro::testing::OffscreenTest {
  protected:
    // Plays `steps` steps as the sleeping loop does: ask how many may pass, check that all but
    // the last of them draw nothing and call nothing, run the last. Returns the wakes.
    int playAsTheLoopSleeps(int steps, const int& calls) {
        int played = 0, wakes = 0;
        while (played < steps) {
            const int due = std::min(director().stepsToNextChange(), steps - played);
            EXPECT_GE(due, 1);
            for (int i = 1; i < due; ++i) {
                const auto drawn = director().getDrawnFrames();
                const int called = calls;
                frames(1);
                EXPECT_EQ(director().getDrawnFrames(), drawn) << "step " << played + i;
                EXPECT_EQ(calls, called) << "step " << played + i;
            }
            frames(1);
            played += due;
            ++wakes;
        }
        return wakes;
    }
};

TEST_F(QuietStepsTest, QuietStepsChangeNothingAndAStillScreenWakesRarely) {
    engine::RefPtr<engine::SpriteFrame> red = solidFrame("r.png", Color4B(255, 0, 0, 255));
    engine::RefPtr<engine::SpriteFrame> green = solidFrame("g.png", Color4B(0, 255, 0, 255));
    engine::RefPtr<engine::SpriteFrame> blue = solidFrame("b.png", Color4B(0, 0, 255, 255));
    int calls = 0;
    auto call = [&calls] { return engine::CallFunc::create([&calls] { ++calls; }); };
    auto blink = [&] {
        // A blink every 0.7 s: a frame shown for 0.1 s, then the first one again.
        auto* animation =
            engine::Animation::createWithSpriteFrames({green.get(), blue.get()}, 0.1f);
        animation->setRestoreOriginalFrame(true);
        return engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::Animate::create(animation)});
    };
    struct Case {
        const char* name;
        std::function<void(engine::Sprite*)> start;
        int calls;  // what the 240 steps call, as stepping each one would
        int mostWakes;
    } cases[] = {
        {"nothing runs", [](engine::Sprite*) {}, 0, 4},
        {"a wait, then a call",
         [&](engine::Sprite* s) {
             s->runAction(engine::Sequence::create({engine::DelayTime::create(1.3f), call()}));
         },
         1, 4 + 1},
        {"a call looping every 0.45 s",
         [&](engine::Sprite* s) {
             s->runAction(engine::RepeatForever::create(
                 engine::Sequence::create({engine::DelayTime::create(0.45f), call()})));
         },
         8, 9 + 1},
        {"three rounds of a wait and a call",
         [&](engine::Sprite* s) {
             s->runAction(engine::Repeat::create(
                 engine::Sequence::create({engine::DelayTime::create(0.25f), call()}), 3));
         },
         3, 4 + 3},
        {"a wait beside a chain",
         [&](engine::Sprite* s) {
             s->runAction(engine::Spawn::create(
                 {engine::DelayTime::create(2.5f),
                  engine::Sequence::create({engine::DelayTime::create(0.6f), call()})}));
         },
         1, 4 + 2},
        {"a blink looping",
         [&](engine::Sprite* s) { s->runAction(engine::RepeatForever::create(blink())); }, 0,
         6 * 3 + 1},
        {"a frame animation at ten frames a second",
         [&](engine::Sprite* s) {
             auto* animation = engine::Animation::createWithSpriteFrames(
                 {red.get(), green.get(), blue.get()}, 0.1f);
             s->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
         },
         // A wake for each frame, and one more as each round comes to its end.
         0, 240 / 6 + 240 / 18 + 1},
        {"a timer every 0.8 s",
         [&](engine::Sprite* s) { s->schedule([&calls](float) { ++calls; }, 0.8f, "tick"); }, 5,
         4 + 5},
        {"a move, which changes every step",
         [&](engine::Sprite* s) { s->runAction(engine::MoveBy::create(8, engine::Vec2(240, 0))); },
         0, 240},
        {"a turn for ever on a hidden sprite",
         [](engine::Sprite* s) {
             s->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 90)));
             s->setVisible(false);
         },
         0, 4},
        {"a hidden sprite's turning child, shown after a second",
         [&](engine::Sprite* s) {
             auto* child = engine::Sprite::createWithSpriteFrame(green.get());
             s->addChild(child);
             child->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 90)));
             s->setVisible(false);
             s->runAction(engine::Sequence::create(
                 {engine::DelayTime::create(1), call(), engine::Show::create()}));
         },
         1, 1 + 180 + 1},
        {"a move on a paused node",
         [&](engine::Sprite* s) {
             s->runAction(engine::MoveBy::create(8, engine::Vec2(240, 0)));
             s->pause();
         },
         0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        auto* sprite = engine::Sprite::createWithSpriteFrame(red.get());
        scene()->addChild(sprite);
        c.start(sprite);
        frames(1);
        const int wakes = playAsTheLoopSleeps(240, calls);
        EXPECT_EQ(calls, c.calls);
        EXPECT_LE(wakes, c.mostWakes);
        sprite->removeFromParent();
        frames(1);
    }
}

TEST_F(QuietStepsTest, APlannedSleepRunsEveryStepItMadeDueAndInputIsReadInTheLast) {
    std::vector<bool> lastOfTurn;
    director().setInputPump([&] { lastOfTurn.push_back(director().isLastStepOfTurn()); });
    frames(1);
    struct Turn {
        double seconds;
        double planned;
        int steps;
    } turns[] = {
        {0.5, 0.5, 30},  // half a second of planned sleep: a blink due then comes on time
        {0.5, 0, 6},     // the same gap unplanned is a stall, capped
        {0.9, 0.5, 36},  // a planned sleep overrun by a stall: a tenth more at most
    };
    for (const Turn& turn : turns) {
        lastOfTurn.clear();
        EXPECT_EQ(director().stepRealTime(turn.seconds, turn.planned), turn.steps);
        ASSERT_EQ(static_cast<int>(lastOfTurn.size()), turn.steps);
        EXPECT_TRUE(lastOfTurn.back());
        EXPECT_EQ(std::count(lastOfTurn.begin(), lastOfTurn.end(), true), 1);
    }
    director().setInputPump(nullptr);
}

TEST_F(QuietStepsTest, TheFramesToSleepReachTheQuietStepsAtEveryCascadeSpeed) {
    frames(1);
    struct Speed {
        int steps, frames;
    } speeds[] = {{1, 1}, {3, 2}, {2, 1}};
    for (const Speed& speed : speeds) {
        director().setStepsPerShownFrame(speed.steps, speed.frames);
        for (int wanted : {1, 2, 7, 30}) {
            SCOPED_TRACE(std::to_string(speed.steps) + " in " + std::to_string(speed.frames) +
                         ", " + std::to_string(wanted) + " steps");
            const int sleep = director().framesForSteps(wanted);
            // One frame fewer would not reach the step; the frames asked for do.
            int ran = sleep > 1 ? director().stepRealTime((sleep - 1) / 60.0, 1) : 0;
            EXPECT_LT(ran, wanted);
            ran += director().stepRealTime(1 / 60.0, 1);
            EXPECT_GE(ran, wanted);
        }
    }
    director().setStepsPerShownFrame(1, 1);
}

}  // namespace
