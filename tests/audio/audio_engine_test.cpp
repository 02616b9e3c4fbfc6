// The per-sound player on the real mixer (SDL's dummy driver plays in real time, silently).
#include "engine/platform/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "tests/audio/SoundFiles.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using tessaro::testing::fixture;
using tessaro::testing::writeTone;
using Clock = std::chrono::steady_clock;

class AudioEngineTest : public ::testing::Test {
  protected:
    // What a finish callback was told, plus the thread and the moment it ran on. The count stays
    // apart from the rest, so a second call shows up even if it brings the same values.
    struct Finish {
        int calls = 0;
        int id = -2;
        std::string path;
        std::thread::id thread;
        Clock::time_point at;
    };

    // The callback keeps a reference, so the Finish must live until the sound has ended or been
    // stopped.
    AudioEngine::FinishCallback recordInto(Finish& finish) {
        return [&finish](int id, const std::string& path) {
            ++finish.calls;
            finish.id = id;
            finish.path = path;
            finish.thread = std::this_thread::get_id();
            finish.at = Clock::now();
        };
    }
    // Stands in for the frames of a game: finish notices are queued in the scheduler and reach
    // their callback only when its functions are run.
    void pump(double seconds) {
        tessaro::testing::pumpFor([this] { scheduler.runFunctionsToBePerformed(); }, seconds);
    }
    // False means that the time ran out without a notice.
    bool pumpUntilFinished(const Finish& finish, double seconds) {
        return tessaro::testing::pumpUntil([this] { scheduler.runFunctionsToBePerformed(); },
                                           [&finish] { return finish.calls > 0; }, seconds);
    }

    // The order matters: members are destroyed in reverse, so the player goes first while the
    // scheduler it points to and the sound files still exist.
    TempDir dir;
    engine::Scheduler scheduler;
    AudioEngine audio{&scheduler};
};

TEST_F(AudioEngineTest, DecodesWavOggAndMp3AndKnowsTheirLength) {
    const struct {
        std::string path;
        float seconds;
    } cases[] = {
        {writeTone(dir, "tone.wav", 0.2), 0.2f},
        {fixture("effect.ogg"), 0.25f},
        {fixture("effect.mp3"), 0.25f},  // the encoder pads a few frames
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int id = audio.play2d(c.path);
        ASSERT_NE(id, AudioEngine::kInvalidId);
        EXPECT_EQ(audio.getState(id), AudioState::Playing);
        // The tolerance leaves room for the padding in the MP3.
        EXPECT_NEAR(audio.getDuration(id), c.seconds, 0.06f);
        audio.stop(id);
        // A stopped sound is forgotten: its id now answers like one that never existed, with an
        // error state and no known length.
        EXPECT_EQ(audio.getState(id), AudioState::Error);
        EXPECT_EQ(audio.getDuration(id), AudioEngine::kTimeUnknown);
    }
}

// The game's own path: the player hands the news to the Director, which delivers it in a frame.
TEST_F(AudioEngineTest, FinishArrivesOnceOnTheMainThreadAfterTheSoundsLength) {
    // Built without a scheduler, unlike the fixture's player, so its notices come through the
    // Director.
    AudioEngine gameAudio;
    auto* director = engine::Director::getInstance();
    const std::string path = writeTone(dir, "short.wav", 0.2);
    Finish finish;
    const auto started = Clock::now();
    const int id = gameAudio.play2d(path);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    gameAudio.setFinishCallback(id, recordInto(finish));

    auto frame = [director] { director->advance(engine::Director::kFrameStep); };
    ASSERT_TRUE(tessaro::testing::pumpUntil(
        frame, [&] { return finish.calls > 0; }, 3.0));
    // Goes on for longer than the sound itself, to catch a second notice.
    tessaro::testing::pumpFor(frame, 0.3);

    EXPECT_EQ(finish.calls, 1);
    EXPECT_EQ(finish.id, id);
    EXPECT_EQ(finish.path, path);
    EXPECT_EQ(finish.thread, std::this_thread::get_id());
    // Timing begins before play2d, and the bound sits a little under the 0.2 s of the tone to
    // leave slack for the mixer.
    EXPECT_GE(std::chrono::duration<double>(finish.at - started).count(), 0.17);
    EXPECT_EQ(gameAudio.getState(id), AudioState::Error);
}

TEST_F(AudioEngineTest, PauseHoldsTheEndAndStopSendsNoNotice) {
    const std::string path = writeTone(dir, "short.wav", 0.15);
    Finish paused, stopped;
    const int held = audio.play2d(path);
    // The same file plays twice under two ids, so pausing one and stopping the other must not
    // affect its twin.
    const int cut = audio.play2d(path);
    audio.setFinishCallback(held, recordInto(paused));
    audio.setFinishCallback(cut, recordInto(stopped));
    audio.pause(held);
    audio.stop(cut);

    // More than three times the length of the tone: without the pause and the stop, both would
    // have ended by now.
    pump(0.5);
    EXPECT_EQ(paused.calls, 0);
    EXPECT_EQ(stopped.calls, 0);
    EXPECT_EQ(audio.getState(held), AudioState::Paused);
    EXPECT_EQ(audio.getState(cut), AudioState::Error);

    audio.resume(held);
    EXPECT_EQ(audio.getState(held), AudioState::Playing);
    // The held sound finishes only after it is resumed; the stopped one stays silent to the end.
    EXPECT_TRUE(pumpUntilFinished(paused, 2.0));
    EXPECT_EQ(stopped.calls, 0);
}

TEST_F(AudioEngineTest, ALoopingSoundSetToPlayOnceEndsAfterItsPass) {
    Finish finish;
    const int id = audio.play2d(writeTone(dir, "loop.wav", 0.1), true);
    audio.setFinishCallback(id, recordInto(finish));
    // Over four passes of the 0.1 s tone without a notice, since the end of a pass is not the end
    // of a looping sound.
    pump(0.45);
    EXPECT_EQ(finish.calls, 0);
    EXPECT_EQ(audio.getState(id), AudioState::Playing);

    const auto asked = Clock::now();
    audio.setLoop(id, false);
    ASSERT_TRUE(pumpUntilFinished(finish, 2.0));
    // At most one pass of 0.1 s is left when the loop is switched off; the rest of the 0.3 s is
    // slack.
    EXPECT_LE(std::chrono::duration<double>(finish.at - asked).count(), 0.3);
}

TEST_F(AudioEngineTest, ASoundSetToLoopWhilePlayingOnceGoesOn) {
    Finish finish;
    const int id = audio.play2d(writeTone(dir, "once.wav", 0.12));
    audio.setFinishCallback(id, recordInto(finish));
    // Comes right after the start, well before the 0.12 s are over, so the change has to reach a
    // sound that is already playing.
    audio.setLoop(id, true);
    pump(0.6);
    EXPECT_EQ(finish.calls, 0);
    EXPECT_EQ(audio.getState(id), AudioState::Playing);
    EXPECT_TRUE(audio.isLoop(id));

    audio.stopAll();
    // Gives a wrongly queued notice time to arrive, as stopAll must send none, just like stop.
    pump(0.2);
    EXPECT_EQ(finish.calls, 0);
    EXPECT_EQ(audio.getState(id), AudioState::Error);
}

TEST_F(AudioEngineTest, AnUnreadableSoundPlaysNothingAndSaysSoOnce) {
    const std::string missing = dir.path() + "missing.wav";
    // This file exists but cannot be decoded, while the other is not there at all; both must fail
    // in the same way.
    const std::string garbage = dir.put("garbage.ogg", "this is no sound at all");
    for (const std::string& path : {missing, garbage}) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        EXPECT_EQ(audio.play2d(path), AudioEngine::kInvalidId);
        // The second try fails like the first but adds no log line, so a sound asked for again and
        // again does not flood the log.
        EXPECT_EQ(audio.play2d(path), AudioEngine::kInvalidId);
        EXPECT_EQ(log.count(path), 1);
    }
    // The invalid id may be passed back to the player, so a caller need not check what play2d
    // returned before asking for the state.
    EXPECT_EQ(audio.getState(AudioEngine::kInvalidId), AudioState::Error);
}

}  // namespace
