/*
 * Drives WAudioControl with short tones written to a temporary directory, and checks both what it
 * reports and what really sounds. The same tests run once on the simple player and once on the
 * per-sound player, chosen through enableNewEngine in SetUp. Results are read from the control's
 * own music and loop records, from the two engines and from the SDL_mixer channel count. The
 * control is a singleton, so its switches are set afresh before use, and tests that turn the
 * per-sound player on put the simple one back.
 */
#include <SDL_mixer.h>

#include <string>

#include "engine/platform/audio/AudioEngine.h"
#include "engine/platform/audio/SimpleAudioEngine.h"
#include "game/libs/WAudioControl.h"
#include "tests/audio/SoundFiles.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

// PerSound turns the new engine on in SetUp and Simple turns it off; tests branch on this value
// where the two players answer differently.
enum class Player { Simple, PerSound };

class AudioControlTest : public tessaro::testing::EngineTest,
                         public ::testing::WithParamInterface<Player> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Three seconds keeps a track from running out while a test looks at it; the duration test
        // depends on the half second of the loops.
        musicA = tessaro::testing::writeTone(dir, "music_a.wav", 3);
        musicB = tessaro::testing::writeTone(dir, "music_b.wav", 3);
        loopA = tessaro::testing::writeTone(dir, "loop_a.wav", 0.5);
        loopB = tessaro::testing::writeTone(dir, "loop_b.wav", 0.5);
        audio().enableAudio(true);
        audio().enableNewEngine(GetParam() == Player::PerSound);
        audio().setVolumeBackground(1);
        audio().setVolumeEffect(1);
    }
    void TearDown() override {
        // Hands the singleton back on the simple player while the engine is still up, which is why
        // the base TearDown comes last.
        audio().enableNewEngine(false);
        EngineTest::TearDown();
    }

    static WAudioControl& audio() { return *WAudioControl::getInstance(); }
    static engine::AudioEngine& perSound() { return *engine::AudioEngine::getInstance(); }
    static engine::SimpleAudioEngine& simple() { return *engine::SimpleAudioEngine::getInstance(); }
    bool perSoundPlayer() const { return GetParam() == Player::PerSound; }

    // Needs an id given out by the per-sound player, so callers ask only when that player is in
    // use.
    bool playing(int id) const { return perSound().getState(id) == engine::AudioState::Playing; }
    // With -1, SDL_mixer counts all its playing channels; music on its separate music stream is
    // not among them.
    static int channelsPlaying() { return Mix_Playing(-1); }

    TempDir dir;
    std::string musicA, musicB, loopA, loopB;
};

TEST_P(AudioControlTest, TheCurrentTrackIsNotRestartedAndAnotherReplacesIt) {
    audio().playBackgroundMusic(musicA, true, nullptr);
    int first = audio().getMusic().id;
    ASSERT_NE(first, -1);
    if (perSoundPlayer()) {
        audio().playBackgroundMusic(musicA, true, nullptr);
        EXPECT_EQ(audio().getMusic().id, first);
        EXPECT_TRUE(playing(first));
    } else {
        // The simple player would resume a paused track asked for again; the request never
        // reaches it.
        simple().pauseBackgroundMusic();
        audio().playBackgroundMusic(musicA, true, nullptr);
        EXPECT_FALSE(simple().isBackgroundMusicPlaying());
        simple().resumeBackgroundMusic();
    }

    audio().playBackgroundMusic(musicB, true, nullptr);
    EXPECT_EQ(audio().getMusic().name, musicB);
    if (perSoundPlayer()) {
        // The old id must have stopped, otherwise both tracks would sound at once.
        EXPECT_FALSE(playing(first));
        EXPECT_TRUE(playing(audio().getMusic().id));
    } else {
        EXPECT_TRUE(simple().isBackgroundMusicPlaying());
    }
}

TEST_P(AudioControlTest, ALoopingEffectStartedTwiceLeavesOneInstance) {
    audio().playEffectSound(loopA, true, nullptr);
    int first = audio()._getAudioId(loopA);
    audio().playEffectSound(loopA, true, nullptr);

    ASSERT_EQ(audio().getLoopingEffects().size(), 1u);
    EXPECT_EQ(channelsPlaying(), 1);
    if (perSoundPlayer()) {
        // The second start stopped the first instance and gave the name a new id, so the lookup no
        // longer leads to the first.
        EXPECT_FALSE(playing(first));
        EXPECT_TRUE(playing(audio()._getAudioId(loopA)));
    }
}

TEST_P(AudioControlTest, StoppingByNameStopsEveryLoopOfThatNameOnly) {
    audio().playEffectSound(loopA, true, nullptr);
    audio().playEffectSound(loopB, true, nullptr);
    audio().playEffectSound(loopA, false, nullptr);  // a one-shot is not listed
    ASSERT_EQ(audio().getLoopingEffects().size(), 2u);

    audio().stopEffectSound("sound/not_playing.mp3");
    EXPECT_EQ(audio().getLoopingEffects().size(), 2u);

    audio().stopEffectSound(loopA);
    ASSERT_EQ(audio().getLoopingEffects().size(), 1u);
    EXPECT_EQ(audio().getLoopingEffects()[0].name, loopB);
    // -1 is the answer for a name with no listed loop; the one-shot of loopA started above does
    // not count.
    EXPECT_EQ(audio()._getAudioId(loopA), -1);
    if (perSoundPlayer()) {
        EXPECT_TRUE(playing(audio()._getAudioId(loopB)));
    }
}

TEST_P(AudioControlTest, DisabledAudioStopsEverythingAndDropsRequests) {
    audio().playBackgroundMusic(musicA, true, nullptr);
    audio().playEffectSound(loopA, true, nullptr);

    audio().enableAudio(false);
    EXPECT_FALSE(simple().isBackgroundMusicPlaying());
    EXPECT_EQ(channelsPlaying(), 0);
    // Requests made while audio is off are dropped, not queued: the music id stays -1 and the loop
    // list stays empty, so turning audio on again starts nothing.
    audio().playBackgroundMusic(musicB, true, nullptr);
    audio().playEffectSound(loopB, true, nullptr);
    EXPECT_EQ(audio().getMusic().id, -1);
    EXPECT_TRUE(audio().getLoopingEffects().empty());
    EXPECT_EQ(channelsPlaying(), 0);

    audio().enableAudio(true);
    EXPECT_FALSE(simple().isBackgroundMusicPlaying());
    EXPECT_EQ(channelsPlaying(), 0);
}

TEST_P(AudioControlTest, DurationIsKnownOnlyToThePerSoundPlayer) {
    EXPECT_EQ(audio().getDurationSound(loopA), -1.0f);
    audio().playEffectSound(loopA, true, nullptr);
    if (perSoundPlayer()) {
        // The length is known only once the file has been played, hence the -1 before; the 0.5 s
        // written in SetUp is matched to within 10 ms.
        EXPECT_NEAR(audio().getDurationSound(loopA), 0.5f, 0.01f);
    } else {
        EXPECT_EQ(audio().getDurationSound(loopA), -1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, AudioControlTest,
                         ::testing::Values(Player::Simple, Player::PerSound),
                         [](const auto& param) {
                             return param.param == Player::Simple ? "Simple" : "PerSound";
                         });

using AudioControlEngineSwitchTest = tessaro::testing::EngineTest;

// Switching players must not strand a sound on the player left behind, where nothing would
// ever stop it again.
TEST_F(AudioControlEngineSwitchTest, SwitchingPlayersSilencesTheOneLeft) {
    TempDir dir;
    std::string music = tessaro::testing::writeTone(dir, "music.wav", 3);
    auto* audio = WAudioControl::getInstance();
    audio->enableAudio(true);
    audio->enableNewEngine(false);
    audio->playBackgroundMusic(music, true, nullptr);
    // Unless music really sounds first, the silence checked below would prove nothing.
    ASSERT_TRUE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());

    audio->enableNewEngine(true);
    EXPECT_FALSE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    audio->enableNewEngine(false);
}

TEST_F(AudioControlEngineSwitchTest, PerSoundFinishCallbackReachesTheGame) {
    TempDir dir;
    std::string blip = tessaro::testing::writeTone(dir, "blip.wav", 0.05);
    auto* audio = WAudioControl::getInstance();
    audio->enableAudio(true);
    audio->enableNewEngine(true);
    int finished = 0;
    audio->playEffectSound(blip, false, [&finished] { ++finished; });
    // Runs frames until the callback has counted, with 3 as the limit in case it never comes. The
    // callback refers to a local variable, so the sound has to finish inside this function.
    tessaro::testing::pumpUntil([this] { frames(1); }, [&finished] { return finished > 0; }, 3);
    EXPECT_EQ(finished, 1);
    audio->enableNewEngine(false);
}

}  // namespace
