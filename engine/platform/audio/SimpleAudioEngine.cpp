/*
 * Plays one music track through the mixer's music calls, and effects by taking a chunk from
 * ChunkCache and a channel from SoundChannels. Loaded music waits in _tracks, and _currentTrack
 * names the one last started. _effectGains holds the ids this player started, so calls on all
 * effects leave other sounds alone. No finish handler is registered; ended ids are dropped when
 * the next effect is played or one is unloaded.
 */
#include "engine/platform/audio/SimpleAudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/ChunkCache.h"
#include "engine/platform/audio/SoundChannels.h"

namespace engine {

namespace {

int toMixerVolume(float volume) {
    // The added half rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and becomes
    // 90, not 89.
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // Kept for the whole process: the mixer's thread may still be busy while the process exits.
    static SimpleAudioEngine* instance = new SimpleAudioEngine();
    return instance;
}

SimpleAudioEngine::SimpleAudioEngine() = default;

SimpleAudioEngine::~SimpleAudioEngine() {
    stopAllEffects();
    if (!_currentTrack.empty() && AudioDevice::getInstance().isOpen()) {
        Mix_HaltMusic();
    }
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& path) {
    loadTrack(path);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!AudioDevice::getInstance().isReady()) {
        return;
    }
    // The mixer counts paused music as playing, so a paused track resumes where it was, and the
    // new loop value is not applied. A track that has ended falls through and starts again.
    if (path == _currentTrack && Mix_PlayingMusic() != 0) {
        Mix_ResumeMusic();
        return;
    }
    Track* track = loadTrack(path);
    if (track == nullptr) {
        return;
    }
    Mix_VolumeMusic(toMixerVolume(_musicVolume));
    // The mixer counts plays, not repeats: 1 plays the track once, -1 for ever.
    if (Mix_PlayMusic(track->music.get(), loop ? -1 : 1) != 0) {
        log("Audio: cannot play music '%s' (%s)", path.c_str(), Mix_GetError());
        return;
    }
    _currentTrack = path;
    // One track's bytes at a time: the menus' music need not stay in memory through a game.
    // The mixer has let the replaced track go; coming back to it reads its file again.
    std::erase_if(_tracks, [&path](const auto& entry) { return entry.first != path; });
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (_currentTrack.empty() || !AudioDevice::getInstance().isOpen()) {
        return;
    }
    Mix_HaltMusic();
    // _currentTrack is the key for the erase, so it is cleared only afterwards.
    if (releaseData) {
        _tracks.erase(_currentTrack);
    }
    _currentTrack.clear();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (AudioDevice::getInstance().isOpen()) {
        Mix_PauseMusic();
    }
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (AudioDevice::getInstance().isOpen()) {
        Mix_ResumeMusic();
    }
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    return !_currentTrack.empty() && AudioDevice::getInstance().isOpen() &&
           Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice::getInstance().isOpen()) {
        Mix_VolumeMusic(toMixerVolume(_musicVolume));
    }
}

int SimpleAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                  float gain) {
    // Pruning on each play keeps the map from growing with every sound fired.
    forgetFinishedEffects();
    Mix_Chunk* chunk = ChunkCache::getInstance().load(path, pitch);
    gain = std::clamp(gain, 0.0f, 1.0f);
    // A null chunk needs no check here, since play() answers it with -1. Gain 0.5 under an effects
    // volume of 0.8 plays at 0.4.
    const int id = SoundChannels::getInstance().play(chunk, loop, gain * _effectsVolume, pan, {});
    if (id >= 0) {
        // The gain is kept without the effects volume, so that setEffectsVolume() can work out the
        // level afresh.
        _effectGains[id] = gain;
    }
    return id;
}

void SimpleAudioEngine::stopEffect(int id) {
    // Only an id still held here is stopped; one started by another user of SoundChannels is
    // ignored.
    if (_effectGains.erase(id) > 0) {
        SoundChannels::getInstance().stop(id);
    }
}

void SimpleAudioEngine::stopAllEffects() {
    // Some ids may have ended since the last pruning. stop() ignores those, and since ids are
    // handed out in rising order they do not name a newer sound.
    for (const auto& [id, gain] : _effectGains) {
        SoundChannels::getInstance().stop(id);
    }
    _effectGains.clear();
}

void SimpleAudioEngine::pauseAllEffects() {
    for (const auto& [id, gain] : _effectGains) {
        SoundChannels::getInstance().pause(id);
    }
}

void SimpleAudioEngine::resumeAllEffects() {
    for (const auto& [id, gain] : _effectGains) {
        SoundChannels::getInstance().resume(id);
    }
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [id, gain] : _effectGains) {
        // A sound of gain 0.5 goes to 0 at volume 0 and returns to 0.5 at volume 1, because
        // nothing is computed from the current level.
        SoundChannels::getInstance().setVolume(id, gain * _effectsVolume);
    }
}

void SimpleAudioEngine::preloadEffect(const std::string& path) {
    // Loads at pitch 1 only; another pitch is still resampled on its first play.
    ChunkCache::getInstance().load(path);
}

void SimpleAudioEngine::unloadEffect(const std::string& path) {
    // Chunks are shared through the cache, so this also stops the sound, at any pitch, where
    // another player started it.
    ChunkCache::getInstance().unload(
        path, [](Mix_Chunk* chunk) { SoundChannels::getInstance().stopChunk(chunk); });
    forgetFinishedEffects();
}

SimpleAudioEngine::Track* SimpleAudioEngine::loadTrack(const std::string& path) {
    if (!AudioDevice::getInstance().isReady()) {
        return nullptr;
    }
    const auto found = _tracks.find(path);
    if (found != _tracks.end()) {
        // Map nodes do not move, so the pointer holds until this track is erased.
        return &found->second;
    }
    Track track;
    // A track stored as it is read streams from its file (two megabytes not held in memory);
    // an enciphered one plays from its deciphered bytes.
    const std::string stored = FileUtils::getInstance()->pathReadAsStored(path);
    SDL_RWops* source = stored.empty() ? nullptr : SDL_RWFromFile(stored.c_str(), "rb");
    // Also reached when the stored file cannot be opened, which gives the track a second chance
    // through FileUtils.
    if (source == nullptr) {
        track.bytes = FileUtils::getInstance()->getDataFromFile(path);
        if (track.bytes.empty()) {
            log("Audio: cannot read music '%s'", path.c_str());
            return nullptr;
        }
        source = SDL_RWFromConstMem(track.bytes.data(), static_cast<int>(track.bytes.size()));
    }
    // The 1 hands the source to the mixer, which closes it on failure or when the music is freed.
    // Music is read as it plays, so track.bytes must outlive it.
    track.music.reset(source != nullptr ? Mix_LoadMUS_RW(source, 1) : nullptr);
    if (!track.music) {
        log("Audio: cannot decode music '%s' (%s)", path.c_str(), Mix_GetError());
        // Unlike a failed effect, a failed track is not remembered: each request reads the file
        // and logs again.
        return nullptr;
    }
    return &_tracks.emplace(path, std::move(track)).first->second;
}

void SimpleAudioEngine::forgetFinishedEffects() {
    std::erase_if(_effectGains, [](const auto& entry) {
        // A paused sound still holds its channel and counts as active, so its id stays for
        // resumeAllEffects().
        return !SoundChannels::getInstance().isActive(entry.first);
    });
}

}  // namespace engine
