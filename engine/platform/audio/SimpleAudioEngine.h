// SimpleAudioEngine: the simple player. One music track, and effects that are fired and
// forgotten, under one volume for music and one for all effects.
//
// Playing the track that is already playing leaves it playing (it is not restarted); playing
// another one replaces it. Stopping keeps the track's data unless asked to release it, so the
// next play starts at once. Without an audio device every call is a silent no-op.
//
//     auto* audio = engine::SimpleAudioEngine::getInstance();
//     audio->playBackgroundMusic("sound/music_home.mp3", true);
//     int id = audio->playEffect("sound/snd_warning.mp3", true);  // -1 when nothing plays
//     audio->setEffectsVolume(0.5f);
//     audio->stopEffect(id);
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"

namespace engine {

class SimpleAudioEngine {
  public:
    static SimpleAudioEngine* getInstance();
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while the track plays; a paused or finished track is not playing.
    bool isBackgroundMusicPlaying() const;
    // 0..1; values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // Pitch 1 is the sound as recorded (0.25..4), pan -1 left .. 1 right, gain 0..1 on top of
    // the effects volume. Returns the sound id, or -1 when nothing plays.
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }
    void preloadEffect(const std::string& path);
    // Stops whatever plays the sound, then frees it.
    void unloadEffect(const std::string& path);

  private:
    struct Track {
        Data bytes;  // the mixer streams from them while the track plays, unless from its file
        std::unique_ptr<Mix_Music, void (*)(Mix_Music*)> music{nullptr, Mix_FreeMusic};
    };

    Track* loadTrack(const std::string& path);
    void forgetFinishedEffects();

    std::map<std::string, Track> _tracks;
    std::string _currentTrack;          // the track last started; "" when none
    std::map<int, float> _effectGains;  // by sound id: what this player still may be playing
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

}  // namespace engine
