// AudioEngine: the per-sound player. Every sound gets its own id, volume and loop flag, and
// may carry a finish callback that reaches the game on the main thread.
//
// The finish callback runs when a sound has played to its end (never for a looping sound, and
// not when it is stopped), during the frame after the end, once. Callbacks are handed over
// through a Scheduler: the Director's by default, or the one given to the constructor.
//
//     auto* audio = engine::AudioEngine::getInstance();
//     int id = audio->play2d("sound/snd_voice.mp3", false, 0.8f);  // -1 when nothing plays
//     audio->setFinishCallback(id, [](int id, const std::string& path) { nextLine(); });
//     float seconds = audio->getDuration(id);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/audio/SoundChannels.h"

namespace engine {

class Scheduler;

enum class AudioState { Error, Playing, Paused };

class AudioEngine {
  public:
    using FinishCallback = std::function<void(int id, const std::string& path)>;
    static constexpr int kInvalidId = -1;
    static constexpr float kTimeUnknown = -1.0f;

    static AudioEngine* getInstance();
    // nullptr hands callbacks to the Director's scheduler.
    explicit AudioEngine(Scheduler* scheduler = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Volume 0..1. Returns the sound's id, or kInvalidId when nothing plays (no device, an
    // unreadable file, every channel busy).
    int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void pause(int id);
    void resume(int id);
    // A looping sound set to play once ends at the end of its current pass; a sound playing
    // once that is set to loop starts over when it reaches its end.
    void setLoop(int id, bool loop);
    bool isLoop(int id) const;
    void setVolume(int id, float volume);
    float getVolume(int id) const;
    // One pass in seconds, or kTimeUnknown for an id that is not playing.
    float getDuration(int id) const;
    AudioState getState(int id) const;
    void setFinishCallback(int id, FinishCallback callback);
    void pauseAll();
    void resumeAll();
    void stopAll();

    void preload(const std::string& path);
    // Stops whatever plays the sound, then frees it.
    void uncache(const std::string& path);
    // Stops this player's sounds and frees every decoded sound.
    void end();

  private:
    struct Sound {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        FinishCallback onFinish;
    };

    SoundChannels::FinishHandler handOver();
    void soundEnded(int id, SoundEnd end);

    Scheduler* _scheduler;
    std::unordered_map<int, Sound> _sounds;  // playing or paused, by id
    // Notices handed over to the main thread check this first: they may arrive after the
    // player is gone.
    std::shared_ptr<AudioEngine*> _alive;
};

}  // namespace engine
