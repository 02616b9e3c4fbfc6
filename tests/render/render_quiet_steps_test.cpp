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

// A run without a renderer counts the steps in which only looks change: every call comes on the
// step it comes on when each step is played, every timer too, and where the last step leaves
// each node is where playing every step leaves it, for moves, turns and scales that start from
// where the node stands and loops that come round while steps are counted.
TEST_F(QuietStepsTest, CountedStepsCallOnTheSameStepsAndLeaveTheSameLooks) {
    engine::RefPtr<engine::SpriteFrame> red = solidFrame("r.png", Color4B(255, 0, 0, 255));
    engine::RefPtr<engine::SpriteFrame> green = solidFrame("g.png", Color4B(0, 255, 0, 255));
    engine::RefPtr<engine::SpriteFrame> blue = solidFrame("b.png", Color4B(0, 0, 255, 255));
    std::vector<unsigned long long> calledAt;
    unsigned long long origin = 0;
    auto call = [&] {
        return engine::CallFunc::create(
            [&] { calledAt.push_back(director().getTotalFrames() - origin); });
    };
    auto* shown = &*green;
    auto blink = [&](engine::Sprite* s) {
        auto* animation =
            engine::Animation::createWithSpriteFrames({green.get(), blue.get()}, 0.1f);
        s->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(0.35f), engine::Animate::create(animation),
             engine::CallFunc::createForLooks([s, shown] { s->setSpriteFrame(shown); }),
             engine::DelayTime::create(0.9f)})));
    };
    struct Case {
        const char* name;
        std::function<void(engine::Sprite*)> start;
        int mostWakes;  // of 240 steps, beside the wake a second the longest count allows
    } cases[] = {
        {"a move, then a call",
         [&](engine::Sprite* s) {
             s->runAction(engine::Sequence::create(
                 {engine::MoveBy::create(1.25f, engine::Vec2(90, 30)), call()}));
         },
         3},
        {"a blink looping beside a chain of waits, moves and calls",
         [&](engine::Sprite* s) {
             blink(s);
             s->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f), call(),
                                                    engine::MoveBy::create(0.45f, {20, 0}),
                                                    engine::ScaleTo::create(0.2f, 1.5f), call(),
                                                    engine::MoveTo::create(0.7f, {5, 9}), call()}));
         },
         6},
        {"a scale pulsing for ever and a turn looping, with a call inside a spawn",
         [&](engine::Sprite* s) {
             s->runAction(engine::RepeatForever::create(engine::Sequence::create(
                 {engine::ScaleTo::create(0.2f, 1.1f, 0.9f), engine::ScaleTo::create(0.2f, 1)})));
             s->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.3f, 45)));
             s->runAction(engine::Spawn::create(
                 {engine::FadeTo::create(1.1f, 40),
                  engine::Sequence::create({engine::DelayTime::create(0.65f), call()})}));
         },
         5},
        {"a call looping every 0.45 s while the node moves",
         [&](engine::Sprite* s) {
             s->runAction(engine::RepeatForever::create(
                 engine::Sequence::create({engine::MoveBy::create(0.45f, {3, 1}), call()})));
         },
         240 / 27 + 2},
        {"a timer every 0.8 s",
         [&](engine::Sprite* s) {
             s->runAction(engine::MoveBy::create(3, engine::Vec2(240, 0)));
             s->schedule([&](float) { calledAt.push_back(director().getTotalFrames() - origin); },
                         0.8f, "tick");
         },
         5 + 4},
    };
    struct Looks {
        engine::Vec2 position;
        float rotation, scaleX, scaleY;
        int opacity;
        const engine::Texture2D* picture;
        bool operator==(const Looks&) const = default;
    };
    const auto play = [&](const Case& c, bool counted, int& wakes) {
        calledAt.clear();
        auto* sprite = engine::Sprite::createWithSpriteFrame(red.get());
        scene()->addChild(sprite);
        origin = director().getTotalFrames();
        c.start(sprite);
        wakes = 0;
        for (int played = 0; played < 240; ++wakes) {
            if (counted) {
                played += director().advanceToNextRuleChange(240 - played);
            } else {
                frames(1);
                ++played;
            }
        }
        const Looks looks{sprite->getPosition(), sprite->getRotation(),
                          sprite->getScaleX(),   sprite->getScaleY(),
                          sprite->getOpacity(),  sprite->getSpriteFrame()->getTexture()};
        sprite->removeFromParent();
        frames(1);
        return std::make_pair(calledAt, looks);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int stepped = 0, wakes = 0;
        const auto everyStep = play(c, false, stepped);
        const auto countedSteps = play(c, true, wakes);
        EXPECT_FALSE(everyStep.first.empty());
        EXPECT_EQ(countedSteps.first, everyStep.first);
        EXPECT_TRUE(countedSteps.second == everyStep.second);
        EXPECT_LE(wakes, c.mostWakes + 240 / engine::Director::kLongestQuietSteps);
    }
}
