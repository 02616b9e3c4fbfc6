/*
 * Keeps this player's own record of sounds above the shared channels. A sound enters `_sounds`
 * when play2d gets an id and leaves it when it is stopped, uncached or reported as ended; the
 * calls that take an id ignore one that is not in the map. Ends are reported on the mixer's thread
 * and travel through the scheduler to soundEnded, which restarts a loop or runs the finish
 * callback. The map has no lock, so it must be touched on the main thread only.
 */
#include "engine/platform/audio/AudioEngine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/audio/ChunkCache.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    // Kept for the whole process: the mixer's thread may still be busy while the process exits.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine(Scheduler* scheduler)
    : _scheduler(scheduler), _alive(std::make_shared<AudioEngine*>(this)) {}

AudioEngine::~AudioEngine() {
    // `_alive` is released after this body, so a notice still waiting in the scheduler finds its
    // weak pointer expired and does nothing.
    stopAll();
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Mix_Chunk* chunk = ChunkCache::getInstance().load(path);
    const int id = SoundChannels::getInstance().play(chunk, loop, volume, 0.0f, handOver());
    // Only the returned id decides whether a sound is recorded; a chunk that failed to load is not
    // checked for separately.
    if (id != kInvalidId) {
        _sounds[id] = Sound{path, loop, volume, {}};
    }
    return id;
}

// The mixer reports on its own thread; the notice crosses to the main thread before any of
// this player's state is touched.
SoundChannels::FinishHandler AudioEngine::handOver() {
    Scheduler* scheduler =
        _scheduler != nullptr ? _scheduler : Director::getInstance()->getScheduler();
    // Held weakly, so that a waiting notice cannot make a destroyed player look alive. The
    // scheduler is captured as a plain pointer and must outlive the sounds started with it.
    std::weak_ptr<AudioEngine*> alive = _alive;
    return [scheduler, alive](int id, SoundEnd end) {
        scheduler->performInMainThread([alive, id, end] {
            if (const auto self = alive.lock()) {
                (*self)->soundEnded(id, end);
            }
        });
    };
}

void AudioEngine::soundEnded(int id, SoundEnd end) {
    const auto found = _sounds.find(id);
    // stop and stopAll remove the entry first, so a notice that arrives after them ends here and
    // no callback runs.
    if (found == _sounds.end()) {
        return;
    }
    auto& channels = SoundChannels::getInstance();
    if (end == SoundEnd::WantsRestart) {
        // The loop flag is read now, not when the pass ended, so a setLoop(id, false) made in
        // between still counts. If the restart fails, the sound is treated as finished.
        if (found->second.loop && channels.restartLooping(id)) {
            return;
        }
        channels.stop(id);
    }
    // The entry is moved out and erased before the callback runs, because the callback may call
    // play2d or stop and so change the map.
    const Sound sound = std::move(found->second);
    _sounds.erase(found);
    if (sound.onFinish) {
        sound.onFinish(id, sound.path);
    }
}

void AudioEngine::stop(int id) {
    // Erasing doubles as the ownership check: an id that SimpleAudioEngine got from the same
    // channels is not in this map and is left alone.
    if (_sounds.erase(id) > 0) {
        SoundChannels::getInstance().stop(id);
    }
}

void AudioEngine::pause(int id) {
    if (_sounds.count(id) > 0) {
        SoundChannels::getInstance().pause(id);
    }
}

void AudioEngine::resume(int id) {
    if (_sounds.count(id) > 0) {
        SoundChannels::getInstance().resume(id);
    }
}

void AudioEngine::setLoop(int id, bool loop) {
    const auto found = _sounds.find(id);
    if (found != _sounds.end()) {
        found->second.loop = loop;
        SoundChannels::getInstance().setLoop(id, loop);
    }
}

bool AudioEngine::isLoop(int id) const {
    const auto found = _sounds.find(id);
    return found != _sounds.end() && found->second.loop;
}

void AudioEngine::setVolume(int id, float volume) {
    const auto found = _sounds.find(id);
    if (found != _sounds.end()) {
        found->second.volume = std::clamp(volume, 0.0f, 1.0f);
        SoundChannels::getInstance().setVolume(id, found->second.volume);
    }
}

float AudioEngine::getVolume(int id) const {
    const auto found = _sounds.find(id);
    return found != _sounds.end() ? found->second.volume : 0.0f;
}

float AudioEngine::getDuration(int id) const {
    if (_sounds.count(id) == 0) {
        return kTimeUnknown;
    }
    const double seconds = SoundChannels::getInstance().durationOf(id);
    return seconds < 0 ? kTimeUnknown : static_cast<float>(seconds);
}

AudioState AudioEngine::getState(int id) const {
    if (_sounds.count(id) == 0) {
        return AudioState::Error;
    }
    return SoundChannels::getInstance().isPaused(id) ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    const auto found = _sounds.find(id);
    if (found != _sounds.end()) {
        found->second.onFinish = std::move(callback);
    }
}

void AudioEngine::pauseAll() {
    for (const auto& [id, sound] : _sounds) {
        SoundChannels::getInstance().pause(id);
    }
}

void AudioEngine::resumeAll() {
    for (const auto& [id, sound] : _sounds) {
        SoundChannels::getInstance().resume(id);
    }
}

void AudioEngine::stopAll() {
    for (const auto& [id, sound] : _sounds) {
        SoundChannels::getInstance().stop(id);
    }
    _sounds.clear();
}

void AudioEngine::preload(const std::string& path) {
    ChunkCache::getInstance().load(path);
}

void AudioEngine::uncache(const std::string& path) {
    auto& channels = SoundChannels::getInstance();
    // The cache is shared by both players, so this also stops effects of SimpleAudioEngine that
    // play the same chunk.
    ChunkCache::getInstance().unload(path, [&channels](Mix_Chunk* c) { channels.stopChunk(c); });
    // The cache hands over chunks, not ids, so the entries to drop are found by asking which ids
    // are no longer active.
    std::erase_if(_sounds,
                  [&channels](const auto& entry) { return !channels.isActive(entry.first); });
}

void AudioEngine::end() {
    stopAll();
    auto& channels = SoundChannels::getInstance();
    ChunkCache::getInstance().clear([&channels](Mix_Chunk* c) { channels.stopChunk(c); });
}

}  // namespace engine
