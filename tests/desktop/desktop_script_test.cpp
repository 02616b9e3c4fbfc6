// The input-script runner: timing, touches in device units, failures by line, the command table.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/desktop/ScriptRunner.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "tests/support/OffscreenTest.h"

namespace {

using tessaro::desktop::ScriptRunner;

// Runs scripts inside the frame loop: the Director's input pump ticks the runner once a frame, and
// the runner's commands act on the game. Marks, app callbacks and touches all land in `events` in
// the order they happen, while failure messages go to `reports`, so a test can compare whole
// sequences.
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
        // A probe for timing: it notes the frame count at the moment the script reaches it and
        // finishes at once.
        runner->addCommand("mark", {}, [this](ScriptRunner::Step&) {
            events.push_back("mark@" + std::to_string(director().getTotalFrames()));
            return ScriptRunner::Status::Done;
        });
        // Looks up the `runner` member at each tick rather than holding one runner, so a test may
        // put another in its place and have it driven the same way.
        director().setInputPump([this] { runner->tick(director().getDeltaTime()); });

        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            record('b', t);
            // Claims the touch, so that its moves and its end are delivered to this listener as
            // well.
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { record('m', t); };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { record('e', t); };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1);
    }

    void record(char phase, engine::Touch* touch) {
        char text[64];
        // One decimal place keeps float rounding out of the exact string comparisons, as in "b
        // 240.0 420.0".
        std::snprintf(text, sizeof text, "%c %.1f %.1f", phase, touch->getLocation().x,
                      touch->getLocation().y);
        events.push_back(text);
    }

    // Runs the script to its end (at most a minute of frames).
    void play(const std::string& script) {
        std::string error;
        ASSERT_TRUE(runner->loadText(script, error)) << error;
        // 3600 frames are 60 s of game time. The limit turns a script that never ends into a
        // failure instead of a hang. A failed ASSERT leaves only play(), so the calling test still
        // goes on.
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
    // Skips the five characters of "mark@" to read the frame number.
    auto frameOf = [](const std::string& mark) { return std::stoi(mark.substr(5)); };
    // At 60 frames a second, 0.5 s is 30 frames and 1.5 s is 90. The second wait also shows that a
    // trailing comment and an empty line cost no time.
    EXPECT_EQ(frameOf(events[1]) - frameOf(events[0]), 30);
    EXPECT_EQ(frameOf(events[2]) - frameOf(events[1]), 90);
}

TEST_F(ScriptTest, AWaitLetsTheLoopSleepToItsEndAndNoOtherCommandDoes) {
    std::string error;
    ASSERT_TRUE(runner->loadText("mark\nwait 0.5\nmark\ntap 400 700\nwait 0.75\nmark\n", error));
    // Woken only when the script may act next, the loop still sees each command act at the
    // end of a wake: nothing happens inside the steps it slept through.
    std::vector<std::string> wakeEnds;
    int wakes = 0;
    while (!runner->isFinished() && wakes < 200) {
        // Runs in one go as many frames as the runner says it will stay quiet, the way a sleeping
        // loop would.
        frames(engine::Director::stepsForQuiet(runner->quietSeconds()));
        // A mark names the frames counted before its own.
        wakeEnds.push_back("mark@" + std::to_string(director().getTotalFrames() - 1));
        ++wakes;
    }
    ASSERT_TRUE(runner->isFinished());
    // The two waits last 1.25 s, or 75 frames, so waking every frame would go far past this limit.
    // It leaves a few wakes for the commands themselves.
    EXPECT_LE(wakes, 8);
    std::vector<std::string> marks;
    // The tap logs its touches in the same list, so the marks are picked out by their prefix.
    std::copy_if(events.begin(), events.end(), std::back_inserter(marks),
                 [](const std::string& e) { return e.rfind("mark@", 0) == 0; });
    ASSERT_EQ(marks.size(), 3u);
    for (const std::string& mark : marks) {
        EXPECT_NE(std::find(wakeEnds.begin(), wakeEnds.end(), mark), wakeEnds.end()) << mark;
    }
    // A finished script has nothing more to do, so the loop may sleep without limit on its
    // account.
    EXPECT_EQ(runner->quietSeconds(), std::numeric_limits<double>::infinity());
}

TEST_F(ScriptTest, TapAndDragTouchAtDeviceUnits) {
    play("tap 400 700\ndrag 100 100 200 100 0.1\n");
    // Device units are scaled by 0.6 here: 400 becomes 240 and 700 becomes 420. The drag's y of
    // 100 becomes 60, so y is scaled but not turned over.
    std::vector<std::string> expected{"b 240.0 420.0", "e 240.0 420.0", "b 60.0 60.0"};
    // Guards the iterator and index arithmetic below, which needs at least this many entries.
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3), expected);
    EXPECT_EQ(events[events.size() - 2], "m 120.0 60.0");
    EXPECT_EQ(events.back(), "e 120.0 60.0");
    // The drag moved over six frames (0.1 s), never past its end.
    EXPECT_EQ(events.size(), 3u + 6u + 1u);
}

// Every line is checked when the script loads, and every bad one is reported at once.
TEST_F(ScriptTest, BadLinesAreAllReportedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"# setup\nmark\ntap 12\nfly 3\n",
         "script line 3: tap takes x y (1 word given)\nscript line 4: unknown command \"fly\""},
        {"wait soon\n",
         "script line 1: wait seconds must be a finite number, 0 or more, not "
         "\"soon\""},
        {"mark\nwait nan\nwait inf\nwait -1\nwait 1e39\n",
         "script line 2: wait seconds must be a finite number, 0 or more, not \"nan\"\n"
         "script line 3: wait seconds must be a finite number, 0 or more, not \"inf\"\n"
         "script line 4: wait seconds must be a finite number, 0 or more, not \"-1\"\n"
         "script line 5: wait seconds must be a finite number, 0 or more, not \"1e39\""},
        {"tap 10 -4\n", "script line 1: tap y must be a finite number, 0 or more, not \"-4\""},
        {"drag 1 2 3 4\n", "script line 1: drag takes x1 y1 x2 y2 seconds (4 words given)"},
        {"quit now\n", "script line 1: quit takes no words"},
        {"\x7f\x1b[2J\xff\n", "script line 1: unknown command \"\\x7f\\x1b[2J\\xff\""},
    };
    for (const auto& c : cases) {
        events.clear();
        std::string error;
        EXPECT_FALSE(runner->loadText(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        // Gives the pump three ticks in which a good line such as "mark" would show up if any part
        // of a refused script were kept.
        frames(3);
        EXPECT_TRUE(events.empty()) << c.script;
        // A refused script counts as finished with exit code 1, so a loop waiting for the end does
        // not wait for ever.
        EXPECT_TRUE(runner->isFinished());
        EXPECT_EQ(runner->exitCode(), 1);
    }
}

TEST_F(ScriptTest, CommandsTheGameAddsAreCheckedByTheirDeclaredWords) {
    using P = tessaro::desktop::ScriptParam;
    const auto done = [](ScriptRunner::Step&) { return ScriptRunner::Status::Done; };
    // An optional word appears in brackets in the usage text, and both its absence and its
    // presence are accepted. Words are checked while loading; no frame runs in this test, so the
    // commands themselves are not called.
    runner->addCommand("press", {P::word("picture"), P::count("nth").optional()}, done);
    runner->addCommand("key", {P::oneOf("key", {"back"})}, done);
    std::string error;
    EXPECT_TRUE(
        runner->loadText("press button/btn_play.png\npress item/a.png 3\nkey back\n", error))
        << error;
    EXPECT_FALSE(runner->loadText("press\npress a.png 2.5\npress a.png 1 2\nkey home\n", error));
    // The message names the command and then the parameter, hence "key key" for a command whose
    // word has the same name.
    EXPECT_EQ(error,
              "script line 1: press takes picture [nth] (0 words given)\n"
              "script line 2: press nth must be a whole number, 0 or more, not \"2.5\"\n"
              "script line 3: press takes picture [nth] (3 words given)\n"
              "script line 4: key key must be one of back, not \"home\"");
}

TEST_F(ScriptTest, AFileIsReadWholeAndAFolderOrBinaryIsRefused) {
    std::string error;
    EXPECT_FALSE(runner->loadFile(folder().string(), error));
    EXPECT_EQ(error, "script " + folder().string() + " is a folder, not a file");
    EXPECT_FALSE(runner->loadFile((folder() / "missing.txt").string(), error));
    // Only the start of the message is compared, because what follows it is not fixed by this
    // test.
    EXPECT_EQ(error.rfind("cannot read script", 0), 0u) << error;

    // Endless or unending inputs are refused before a byte is read; so is a file too large.
    const auto pipe = folder() / "pipe";
    // Opening a pipe for reading blocks until something writes to it, so this test would hang if
    // loadFile() opened the path before looking at its type.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& endless : {std::string("/dev/zero"), pipe.string()}) {
        EXPECT_FALSE(runner->loadFile(endless, error));
        EXPECT_EQ(error, "script " + endless + " is not a regular file");
    }
    const auto large = folder() / "large.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is stretched to one byte over the limit.
    std::ofstream(large).put('#');
    std::filesystem::resize_file(large, ScriptRunner::kMostScriptBytes + 1);
    EXPECT_FALSE(runner->loadFile(large.string(), error));
    EXPECT_EQ(error, "script " + large.string() + " holds more than 4 MiB");

    // Many bad lines: the first few are listed, then how many more there were.
    std::string noise;
    for (int i = 0; i < 30; ++i) {
        // Every line starts with two control bytes as its command word. The length of 3 takes
        // those bytes and the space, and the number after them becomes an ordinary word.
        noise += std::string("\x01\x02 ", 3) + std::to_string(i) + "\n";
    }
    const auto binary = folder() / "binary.txt";
    std::FILE* out = std::fopen(binary.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(noise.data(), 1, noise.size(), out);
    std::fclose(out);
    EXPECT_FALSE(runner->loadFile(binary.string(), error));
    // The raw byte must not reach the message; the next check looks for its escaped form.
    EXPECT_EQ(error.find('\x01'), std::string::npos);
    EXPECT_NE(error.find("script line 1: unknown command \"\\x01\\x02\""), std::string::npos)
        << error;
    // 30 bad lines with 10 left over means that 20 are listed.
    EXPECT_NE(error.find("... and 10 more bad lines"), std::string::npos) << error;
}

// Failures that only a run can find name the command and its line.
TEST_F(ScriptTest, AFailedCommandNamesItselfAndItsLine) {
    runner->addCommand("refuse", {}, [](ScriptRunner::Step& step) {
        // The text set here becomes the end of the report, after the line number and the command's
        // name.
        step.error = "not today";
        return ScriptRunner::Status::Failed;
    });
    play("# setup\nwait 0.1\nrefuse\nmark\n");
    EXPECT_EQ(runner->exitCode(), 1);
    EXPECT_EQ(reports, std::vector<std::string>{"script line 3: refuse failed: not today"});
    // The failure ends the script, so the mark on the line after it is not reached.
    EXPECT_TRUE(events.empty());
}

TEST_F(ScriptTest, QuitEndsTheScriptAndLaterLinesNeverRun) {
    play("background\nforeground\nquit\nmark\n");
    // Quitting is a normal end, unlike a failure: the exit code is 0 and nothing is reported.
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(ScriptTest, GameCommandsJoinTheTableAndMayTakeFrames) {
    int asked = 0;
    runner->addCommand("expect-scene", {tessaro::desktop::ScriptParam::count("scene")},
                       [&](ScriptRunner::Step& step) {
                           ++asked;
                           if (step.count(0) != 4) {
                               step.error = "scene is 1";
                               return ScriptRunner::Status::Failed;
                           }
                           // Running asks to be called again on a later frame, with step.frame
                           // counting up from 0. The first line is thus asked at frames 0, 1 and
                           // 2, and the second fails on its first call, which makes the four
                           // counted below.
                           return step.frame < 2 ? ScriptRunner::Status::Running
                                                 : ScriptRunner::Status::Done;
                       });
    play("expect-scene 4\nexpect-scene 2\n");
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(reports, std::vector<std::string>{"script line 2: expect-scene failed: scene is 1"});
}

TEST_F(ScriptTest, ShotSavesThePictureOrFails) {
    play("shot home\n");
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder() / "home.png"));

    // Without a renderer there is no picture to save, so the same command must now fail while it
    // runs.
    director().setRenderer(nullptr);
    play("shot again\n");
    EXPECT_EQ(runner->exitCode(), 1);
    // One report over both scripts also shows that the successful shot reported nothing.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("script line 1: shot failed", 0), 0u);
}

TEST_F(ScriptTest, ShotNamesArePlainNames) {
    std::string error;
    EXPECT_FALSE(
        runner->loadText("shot ../../elsewhere/name\nshot sub/name\nshot ..\n"
                         "shot a\\b\nshot home.v2\n",
                         error));
    // The fifth line, "home.v2", is absent from the errors: a dot inside a name is allowed, while
    // ".." and either kind of slash are not. The backslash is shown as \x5c.
    EXPECT_EQ(error,
              "script line 1: shot name must be a plain name, without folders or \"..\", not "
              "\"../../elsewhere/name\"\n"
              "script line 2: shot name must be a plain name, without folders or \"..\", not "
              "\"sub/name\"\n"
              "script line 3: shot name must be a plain name, without folders or \"..\", not "
              "\"..\"\n"
              "script line 4: shot name must be a plain name, without folders or \"..\", not "
              "\"a\\x5cb\"");
}

TEST_F(ScriptTest, ShotMakesAScreenshotFolderThatIsNotThereYet) {
    ScriptRunner::Environment env;
    // Two levels are missing here, "shots" and "run" inside it, so making just the last folder
    // would not be enough.
    env.screenshotDir = (folder() / "shots" / "run").string();
    // Replaces the fixture's runner. This one has no "mark" command and no callbacks set, which is
    // enough for a script that only takes a shot.
    runner = std::make_unique<ScriptRunner>(env);
    play("shot home\n");
    EXPECT_EQ(runner->exitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder() / "shots" / "run" / "home.png"));
}

}  // namespace
