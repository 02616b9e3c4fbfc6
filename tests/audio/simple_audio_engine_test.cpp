// The simple player on the real mixer: one music track, effects and their volumes.
#include "engine/platform/audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/ChunkCache.h"
#include "engine/platform/audio/SoundChannels.h"
#include "tests/audio/SoundFiles.h"

namespace {

using engine::SimpleAudioEngine;
using tessaro::testing::fixture;
using tessaro::testing::writeTone;

void wait(double seconds) {
    tessaro::testing::pumpFor([] {}, seconds);
}

// The mixer volumes (0..128) of the channels that are playing, in channel order.
std::vector<int> playingVolumes() {
    std::vector<int> volumes;
    for (int channel = 0; channel < engine::AudioDevice::kMixingChannels; ++channel) {
        if (Mix_Playing(channel) != 0) {
            volumes.push_back(Mix_Volume(channel, -1));
        }
    }
    return volumes;
}

// What the mixer hands the device, chunk by chunk: how long a chunk is and the first frame
// that is not silent. Read on the mixer's thread.
struct MixProbe {
    std::atomic<long long> frames{0};
    std::atomic<int> chunkFrames{0};
    std::atomic<long long> firstSound{-1};

    static void SDLCALL mixed(void* self, Uint8* stream, int length) {
        auto& probe = *static_cast<MixProbe*>(self);
        const int channels = engine::AudioDevice::getInstance().channelCount();
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        const int count = length / static_cast<int>(sizeof(Sint16));
        for (int i = 0; i < count && probe.firstSound < 0; ++i) {
            if (samples[i] != 0) {
                probe.firstSound = probe.frames + i / channels;
            }
        }
        probe.chunkFrames = count / channels;
        probe.frames += count / channels;
    }
};

class SimpleAudioEngineTest : public ::testing::Test {
  protected:
    TempDir dir;
    SimpleAudioEngine audio;
};

TEST_F(SimpleAudioEngineTest, PlayingTheCurrentTrackAgainDoesNotRestartIt) {
    const std::string music = fixture("music.ogg");
    audio.playBackgroundMusic(music, true);
    wait(0.4);
    audio.playBackgroundMusic(music, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_GE(Mix_GetMusicPosition(nullptr), 0.3);

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(music, true);  // goes on where it was
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_GE(Mix_GetMusicPosition(nullptr), 0.3);

    audio.playBackgroundMusic(fixture("effect.mp3"), true);
    audio.playBackgroundMusic(music, true);  // another track came between: from the start
    EXPECT_LT(Mix_GetMusicPosition(nullptr), 0.2);

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(music, false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
}

TEST_F(SimpleAudioEngineTest, VolumesApplyToTheMusicAndToEveryPlayingEffect) {
    const std::string tone = writeTone(dir, "tone.wav", 1.0);
    // Set before anything plays (as the game does while it starts), then while it plays.
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    audio.playBackgroundMusic(tone, true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    audio.setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    audio.stopBackgroundMusic();

    audio.setEffectsVolume(0.5f);
    audio.playEffect(tone, true, 1.0f, 0.0f, 1.0f);
    audio.playEffect(tone, true, 1.0f, -0.5f, 0.5f);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64, 32}));
    audio.setEffectsVolume(1.0f);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{128, 64}));
    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{0, 0}));
}

// A sound asked for is in the very next chunk the mixer fills, and a chunk is short enough that
// the sound is never heard much after what it goes with is seen.
TEST_F(SimpleAudioEngineTest, AnEffectStartsInTheNextChunkAndAChunkIsUnder50Ms) {
    const std::string tone = writeTone(dir, "tone.wav", 0.2);
    audio.stopEffect(audio.playEffect(tone));  // opens the device
    ASSERT_EQ(engine::AudioDevice::getInstance().format(), AUDIO_S16SYS);
    MixProbe probe;
    Mix_SetPostMix(&MixProbe::mixed, &probe);
    ASSERT_TRUE(tessaro::testing::pumpUntil([] {}, [&] { return probe.frames > 0; }, 2.0));
    bool measured = false;
    // A chunk mixed between reading the count and the sound's start would blur the figure.
    for (int attempt = 0; attempt < 5 && !measured; ++attempt) {
        probe.firstSound = -1;
        const long long asked = probe.frames;
        const int id = audio.playEffect(tone);
        if (probe.frames != asked) {
            audio.stopEffect(id);
            wait(0.1);
            continue;
        }
        ASSERT_TRUE(tessaro::testing::pumpUntil([] {}, [&] { return probe.firstSound >= 0; }, 2.0));
        EXPECT_LT(probe.firstSound - asked, 16) << "frames of silence before the sound";
        measured = true;
        audio.stopEffect(id);
    }
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(measured);
    const double chunkSeconds =
        probe.chunkFrames / static_cast<double>(engine::AudioDevice::getInstance().frequency());
    EXPECT_GT(chunkSeconds, 0.0);
    EXPECT_LE(chunkSeconds, 0.05);
}

TEST_F(SimpleAudioEngineTest, EffectsStopPauseAndResumeByIdOrAllTogether) {
    const std::string tone = writeTone(dir, "tone.wav", 0.5);
    const int first = audio.playEffect(tone, true);
    const int second = audio.playEffect(fixture("effect.ogg"), true);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);

    audio.stopEffect(first);
    audio.stopEffect(first);  // an old id stops nothing else
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio.resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);

    // A channel freed by a stopped sound plays the next one from its start, unpaused.
    const int third = audio.playEffect(tone);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_NE(third, first);
}

// Fast play asks for more effects than there are channels: the oldest effect that plays once
// makes room for the new one (looping ones are kept), and the log says so once a second at most.
TEST_F(SimpleAudioEngineTest, WhenEveryChannelIsBusyTheOldestEffectMakesRoom) {
    const std::string tone = writeTone(dir, "long.wav", 3.0);
    engine::LogCapture log;
    const int looping = audio.playEffect(tone, true);
    std::vector<int> once;
    for (int i = 1; i < engine::AudioDevice::kMixingChannels; ++i) {
        once.push_back(audio.playEffect(tone));
    }
    ASSERT_EQ(Mix_Playing(-1), engine::AudioDevice::kMixingChannels);
    auto& channels = engine::SoundChannels::getInstance();
    for (int i = 0; i < 20; ++i) {
        const int id = audio.playEffect(tone);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(channels.isActive(id));
        EXPECT_FALSE(channels.isActive(once[static_cast<std::size_t>(i)])) << i;
    }
    EXPECT_TRUE(channels.isActive(looping));
    EXPECT_TRUE(channels.isActive(once[20]));
    EXPECT_EQ(log.count("channels are busy"), 1);
    audio.stopAllEffects();
}

TEST_F(SimpleAudioEngineTest, UnloadingAnEffectStopsItAndTheNextPlayReadsItAgain) {
    const std::string tone = writeTone(dir, "tone.wav", 0.5);
    audio.preloadEffect(tone);
    EXPECT_TRUE(engine::ChunkCache::getInstance().isLoaded(tone));
    audio.playEffect(tone, true);
    audio.unloadEffect(tone);
    EXPECT_FALSE(engine::ChunkCache::getInstance().isLoaded(tone));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_GE(audio.playEffect(tone), 0);
}

TEST_F(SimpleAudioEngineTest, PitchChangesTheLengthOfTheSound) {
    const std::string tone = writeTone(dir, "tone.wav", 0.4);
    auto& cache = engine::ChunkCache::getInstance();
    const double original = cache.load(tone)->alen;
    for (const float pitch : {0.5f, 2.0f}) {
        SCOPED_TRACE(pitch);
        EXPECT_NEAR(cache.load(tone, pitch)->alen / original, 1.0 / pitch, 0.02);
        EXPECT_GE(audio.playEffect(tone, false, pitch, 0.5f, 1.0f), 0);
    }
    EXPECT_EQ(cache.load(tone, 0.0f)->alen, cache.load(tone, engine::ChunkCache::kMinPitch)->alen);
}

}  // namespace
