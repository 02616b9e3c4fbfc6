// SoundChannels: decoded sounds playing on the mixer's channels, each under its own sound id.
//
// Ids are never reused, so a stale id can only miss; it can never stop another sound that now
// plays on the same channel. When a sound ends by itself its finish handler runs on the mixer's
// thread (or on the caller's, when the device halts everything): keep it short and hand the
// news over to the main thread. Stopping a sound on purpose sends no notice.
//
//     auto& channels = engine::SoundChannels::getInstance();
//     int id = channels.play(chunk, false, 0.8f, 0.0f, [](int id, engine::SoundEnd) { ... });
//     channels.pause(id);
//     channels.stop(id);
#pragma once

#include <SDL_mixer.h>

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

enum class SoundEnd {
    Finished,      // it played to its end
    WantsRestart,  // it was set to loop while playing once: call restartLooping() to go on
};

class SoundChannels {
  public:
    using FinishHandler = std::function<void(int id, SoundEnd end)>;

    static SoundChannels& getInstance();
    SoundChannels(const SoundChannels&) = delete;
    SoundChannels& operator=(const SoundChannels&) = delete;

    // Volume 0..1, pan -1 (left) .. 1 (right). When every channel is busy the oldest sound
    // that plays once is stopped to make room (its finish handler hears it ended); -1 when
    // there is no device or every channel holds a looping sound.
    int play(Mix_Chunk* chunk, bool loop, float volume, float pan, FinishHandler onFinish);
    // Plays a sound that ended with WantsRestart again, looping, under the same id. False when
    // it cannot (no device any more); the sound has then simply finished.
    bool restartLooping(int id);
    void stop(int id);
    // Stops every sound playing this chunk: before it is freed.
    void stopChunk(const Mix_Chunk* chunk);
    void pause(int id);
    void resume(int id);
    void setVolume(int id, float volume);
    // A looping sound set to play once ends at the end of its current pass.
    void setLoop(int id, bool loop);

    bool isActive(int id) const;
    // Whether some channel plays `chunk` or holds it paused.
    bool isPlayingChunk(const Mix_Chunk* chunk) const;
    bool isPaused(int id) const;
    // The playing time of one pass, or -1 for an id that is not active.
    double durationOf(int id) const;

  private:
    struct Channel {
        int id = -1;  // -1: free
        Mix_Chunk* chunk = nullptr;
        FinishHandler onFinish;
        bool loop = false;
        bool mixerLoops = false;  // what the mixer was told; it cannot be changed mid-play
        bool paused = false;
        bool awaitingRestart = false;
        Uint64 startedAt = 0;
        Uint64 pausedAt = 0;
        Uint64 pausedFor = 0;
    };

    SoundChannels();
    int findChannel(int id) const;  // caller holds _mutex
    bool hasFreeChannel() const;
    // Stops the oldest sound that plays once; false when every channel loops.
    bool makeRoom();
    bool startOn(int channel, bool loop);
    void expireAtEndOfPass(int channel);
    static void SDLCALL channelFinished(int channel);

    // Lock order: the mixer's own lock, then _mutex. Mixer calls never run while _mutex is held,
    // because the mixer calls channelFinished() with its lock taken.
    mutable std::mutex _mutex;
    std::vector<Channel> _channels;
    int _nextId = 1;
    Uint64 _lastBusyLog = 0;  // main thread only
};

}  // namespace engine
