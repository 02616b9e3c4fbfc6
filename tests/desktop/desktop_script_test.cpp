// The input-script runner: timing, touches in device units, failures by line, the command table.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/desktop/ScriptRunner.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "tests/support/OffscreenTest.h"

namespace {

using tessaro::desktop::ScriptRunner;

class ScriptTest : public tessaro::testing::OffscreenTest {
  protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        ScriptRunner::Environment env;
        env.screenshotDir = folder().string();
        env.background = [this] { events.push_back("background"); };
        env.foreground = [this] { events.push_back("foreground"); };
        env.report = [this](const std::string& line) { reports.push_back(line); };
        runner = std::make_unique<ScriptRunner>(env);
        runner->addCommand("mark", [this](ScriptRunner::Step&) {
            events.push_back("mark@" + std::to_string(director().getTotalFrames()));
            return ScriptRunner::Status::Done;
        });
        director().setInputPump([this] { runner->tick(director().getDeltaTime()); });

        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            record('b', t);
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { record('m', t); };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { record('e', t); };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1);
    }

    void record(char phase, engine::Touch* touch) {
        char text[64];
        std::snprintf(text, sizeof text, "%c %.1f %.1f", phase, touch->getLocation().x,
                      touch->getLocation().y);
        events.push_back(text);
    }

    // Runs the script to its end (at most a minute of frames).
    void play(const std::string& script) {
        runner->loadText(script);
        for (int i = 0; i < 3600 && !runner->isFinished(); ++i) {
            frames(1);
        }
        ASSERT_TRUE(runner->isFinished());
    }

    std::unique_ptr<ScriptRunner> runner;
    std::vector<std::string> events;
    std::vector<std::string> reports;
};

TEST_F(ScriptTest, WaitLetsExactlyThatMuchGameTimePass) {
    play("mark\nwait 0.5\nmark\nwait 1.5 # a comment\n\nmark\n");
    EXPECT_EQ(runner->exitCode(), 0);
    ASSERT_EQ(events.size(), 3u);
    auto frameOf = [](const std::string& mark) { return std::stoi(mark.substr(5)); };
    EXPECT_EQ(frameOf(events[1]) - frameOf(events[0]), 30);
    EXPECT_EQ(frameOf(events[2]) - frameOf(events[1]), 90);
}

TEST_F(ScriptTest, TapAndDragTouchAtDeviceUnits) {
    play("tap 400 700\ndrag 100 100 200 100 0.1\n");
    std::vector<std::string> expected{"b 240.0 420.0", "e 240.0 420.0", "b 60.0 60.0"};
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3), expected);
    EXPECT_EQ(events[events.size() - 2], "m 120.0 60.0");
    EXPECT_EQ(events.back(), "e 120.0 60.0");
    // The drag moved over six frames (0.1 s), never past its end.
    EXPECT_EQ(events.size(), 3u + 6u + 1u);
}

TEST_F(ScriptTest, AFailedCommandNamesItselfAndItsLine) {
    struct Case {
        const char* script;
        const char* report;
    } cases[] = {
        {"# setup\nwait 0.1\ntap 12\n", "script line 3: tap failed: needs x and y"},
        {"wait soon\n", "script line 1: wait failed: needs a number of seconds"},
        {"\n\nexpect-scene 4\n", "script line 3: expect-scene failed: unknown command"},
        {"drag 1 2 3 4\n", "script line 1: drag failed: needs x1 y1 x2 y2 seconds"},
    };
    for (const auto& c : cases) {
        reports.clear();
        play(c.script);
        EXPECT_EQ(runner->exitCode(), 1) << c.script;
        EXPECT_EQ(reports, std::vector<std::string>{c.report}) << c.script;
    }
}

TEST_F(ScriptTest, QuitEndsTheScriptAndLaterLinesNeverRun) {
    play("background\nforeground\nquit\nnonsense\nmark\n");
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(ScriptTest, GameCommandsJoinTheTableAndMayTakeFrames) {
    int asked = 0;
    runner->addCommand("expect-scene", [&](ScriptRunner::Step& step) {
        ++asked;
        if (step.args.size() != 1 || step.args[0] != "4") {
            step.error = "scene is 1";
            return ScriptRunner::Status::Failed;
        }
        return step.frame < 2 ? ScriptRunner::Status::Running : ScriptRunner::Status::Done;
    });
    play("expect-scene 4\nexpect-scene 2\n");
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(reports, std::vector<std::string>{"script line 2: expect-scene failed: scene is 1"});
}

TEST_F(ScriptTest, ShotSavesThePictureOrFails) {
    play("shot home\n");
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder() / "home.png"));

    director().setRenderer(nullptr);
    play("shot again\n");
    EXPECT_EQ(runner->exitCode(), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("script line 1: shot failed", 0), 0u);
}

}  // namespace
