// Sound without a device, a device lost in the middle of play, and a device that waits for
// the first sound (the game sets its volumes while it starts). Each runs in a fresh
// process (a death test re-runs the program for it), since the device opens once per process.
#include "engine/platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/platform/audio/MixerLibrary.h"
#include "engine/platform/audio/SimpleAudioEngine.h"
#include "tests/audio/SoundFiles.h"

namespace {

using engine::AudioEngine;
using tessaro::testing::writeTone;

// Every test packs its checks into a lambda that ends in exit(0) and hands it to EXPECT_EXIT, so
// the parent process learns the outcome from the exit code alone.
class AudioDeviceDeathTest : public ::testing::Test {
  protected:
    // The threadsafe style starts the test program anew instead of only forking it. The child
    // repeats the test body up to EXPECT_EXIT, so the tone is written there too.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    TempDir dir;
};

// A failed EXPECT inside the child would not count in the parent. Exit code 1 does, because the
// parent waits for 0, and the text on stderr names the check that failed.
void expectOrFail(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

TEST_F(AudioDeviceDeathTest, WithoutADeviceEverythingIsASilentNoOpLoggedOnce) {
    const std::string tone = writeTone(dir, "tone.wav", 0.1);
    auto run = [&tone] {
        // Has to come before the first sound, since that is what opens the device. The last
        // argument replaces a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        engine::LogCapture log;
        engine::Scheduler scheduler;
        AudioEngine perSound(&scheduler);
        engine::SimpleAudioEngine simple;
        expectOrFail(perSound.play2d(tone) == AudioEngine::kInvalidId, "play2d gives no id");
        simple.playBackgroundMusic(tone, true);
        expectOrFail(!simple.isBackgroundMusicPlaying(), "no music");
        expectOrFail(simple.playEffect(tone) == -1, "playEffect gives no id");
        simple.setEffectsVolume(0.5f);
        simple.pauseAllEffects();
        simple.stopBackgroundMusic(true);
        perSound.stopAll();
        expectOrFail(simple.getEffectsVolume() == 0.5f, "volumes are still kept");
        // Two players and several calls ran into the missing device, yet they share a single
        // message.
        expectOrFail(log.count("no audio device") == 1, "one log line");
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioDeviceDeathTest, ALostDeviceEndsWhatPlaysAndLeavesSoundOff) {
    const std::string tone = writeTone(dir, "tone.wav", 5.0);
    auto run = [&tone] {
        engine::LogCapture log;
        engine::Scheduler scheduler;
        AudioEngine audio(&scheduler);
        engine::SimpleAudioEngine simple;
        int finished = 0;
        // A looping sound does not end by itself, so the finish notice counted below can only come
        // from the lost device.
        const int id = audio.play2d(tone, true);
        expectOrFail(id != AudioEngine::kInvalidId, "plays before the loss");
        audio.setFinishCallback(id, [&finished](int, const std::string&) { ++finished; });
        simple.playBackgroundMusic(tone, true);

        SDL_Event removed{};
        removed.type = SDL_AUDIODEVICEREMOVED;
        // Zero marks a playback device; a lost recording device would carry 1 here.
        removed.adevice.iscapture = 0;
        SDL_PushEvent(&removed);

        // No event loop runs in between, so the very next call must already find the device gone.
        expectOrFail(audio.play2d(tone) == AudioEngine::kInvalidId, "silent after the loss");
        expectOrFail(log.count("lost") == 1, "the loss is logged");
        expectOrFail(!simple.isBackgroundMusicPlaying(), "the music ended");
        // The finish notice waits in the scheduler's queue, and with no frames running the test
        // has to empty it itself.
        scheduler.runFunctionsToBePerformed();
        expectOrFail(finished == 1, "whoever waited for the sound hears it ended");
        expectOrFail(audio.getState(id) == engine::AudioState::Error, "nothing plays");
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioDeviceDeathTest, VolumesAndPausesWaitForTheFirstSoundToLoadAndOpenTheMixer) {
    const std::string tone = writeTone(dir, "tone.wav", 2.0);
    auto run = [&tone] {
        engine::SimpleAudioEngine simple;
        auto& device = engine::AudioDevice::getInstance();
        // None of the calls up to the stop needs a sound to play, so none may open the device or
        // load the library; the volumes must be remembered for later.
        simple.setBackgroundMusicVolume(0.25f);
        simple.setEffectsVolume(0.5f);
        simple.pauseBackgroundMusic();
        simple.resumeBackgroundMusic();
        simple.stopBackgroundMusic(true);
        expectOrFail(!simple.isBackgroundMusicPlaying(), "nothing plays yet");
        expectOrFail(!device.isOpen() && SDL_WasInit(SDL_INIT_AUDIO) == 0, "the device waits");
        expectOrFail(!engine::MixerLibrary::isLoaded(), "and so does the sound library");
        simple.playBackgroundMusic(tone, true);
        expectOrFail(device.isOpen() && simple.isBackgroundMusicPlaying(), "the music opens it");
        expectOrFail(engine::MixerLibrary::isLoaded(), "through the library, loaded now");
        // Passing -1 asks for the volume without changing it. SDL_mixer counts from 0 to 128, so
        // 0.25 becomes 32.
        expectOrFail(Mix_VolumeMusic(-1) == 32, "at the volume set before it opened");
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
