/*
 * Plays music and effects through one of two engines, chosen by _newEngine, and remembers the
 * current music track and the looping effects. One-shot effects are not recorded, so
 * stopEffectSound cannot reach them. An id of -1 stands for no sound. Ids belong to the engine
 * that gave them, so changing engines stops everything and forgets them.
 */
#include "game/libs/WAudioControl.h"

#include "engine/platform/audio/AudioEngine.h"
#include "engine/platform/audio/SimpleAudioEngine.h"

namespace {

engine::SimpleAudioEngine& simplePlayer() {
    return *engine::SimpleAudioEngine::getInstance();
}

engine::AudioEngine& soundPlayer() {
    return *engine::AudioEngine::getInstance();
}

void attachFinish(int id, const WAudioControl::FinishCallback& callback) {
    if (callback && id != engine::AudioEngine::kInvalidId) {
        // The wrapper holds its own copy of the callback, because the caller's reference may be
        // gone when the sound ends.
        soundPlayer().setFinishCallback(id, [callback](int, const std::string&) { callback(); });
    }
}

}  // namespace

WAudioControl* WAudioControl::getInstance() {
    // The object is never deleted, so it still exists while other statics are destroyed at exit.
    static WAudioControl* instance = new WAudioControl();
    return instance;
}

WAudioControl::WAudioControl() {
    soundPlayer();
}

void WAudioControl::playBackgroundMusic(const std::string& name, bool loop,
                                        const FinishCallback& callback) {
    if (!_enable) {
        return;
    }
    if (_music.id != -1) {
        // A loop flag or callback passed along with the name of the current track is not applied.
        if (_music.name == name) {
            return;  // the track keeps playing from where it is
        }
        if (_newEngine) {
            soundPlayer().stop(_music.id);
        } else {
            simplePlayer().stopBackgroundMusic(false);
        }
        _music.id = -1;
    }
    // No id is taken from the simple player for music, so 0 marks a track as present; the checks
    // elsewhere only compare with -1.
    int id = 0;
    if (_newEngine) {
        id = soundPlayer().play2d(name, loop, _volumeBackground);
        attachFinish(id, callback);
    } else {
        simplePlayer().playBackgroundMusic(name, loop);
    }
    _music = {name, id, loop};
}

void WAudioControl::playEffectSound(const std::string& name, bool loop,
                                    const FinishCallback& callback) {
    if (!_enable) {
        return;
    }
    // A loop replaces the running loop of the same name, which would otherwise sound on beneath
    // it. One-shots may overlap.
    if (loop) {
        stopEffectSound(name);
    }
    int id = -1;
    if (_newEngine) {
        id = soundPlayer().play2d(name, loop, _volumeEffect);
        attachFinish(id, callback);
    } else {
        // The effects volume applies to every effect of the simple player at once.
        id = simplePlayer().playEffect(name, loop, 1.0f, 0.0f, 1.0f);
    }
    if (loop) {
        _loopingEffects.push_back({name, id, true});
    }
}

void WAudioControl::_stopSound(int id) {
    if (id == -1) {
        return;
    }
    if (_newEngine) {
        soundPlayer().stop(id);
    } else {
        simplePlayer().stopEffect(id);
    }
}

void WAudioControl::stopEffectSound(const std::string& name) {
    // Going backwards means an erase shifts only entries already visited. The test comes before
    // the decrement, so the unsigned index never enters the body wrapped around, and an empty list
    // is skipped.
    for (auto i = _loopingEffects.size(); i-- > 0;) {
        if (_loopingEffects[i].name == name) {
            _stopSound(_loopingEffects[i].id);
            _loopingEffects.erase(_loopingEffects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void WAudioControl::stopAll() {
    _music.id = -1;
    _loopingEffects.clear();
    if (_newEngine) {
        soundPlayer().stopAll();
    } else {
        simplePlayer().stopBackgroundMusic(false);
        simplePlayer().stopAllEffects();
    }
}

void WAudioControl::pauseAll() {
    // The simple player is paused whichever engine is in use, whereas resumeAll wakes only the
    // active one.
    simplePlayer().pauseBackgroundMusic();
    simplePlayer().pauseAllEffects();
    if (_newEngine) {
        soundPlayer().pauseAll();
    }
}

void WAudioControl::resumeAll() {
    if (_newEngine) {
        soundPlayer().resumeAll();
    } else {
        simplePlayer().resumeBackgroundMusic();
        simplePlayer().resumeAllEffects();
    }
}

void WAudioControl::setVolumeBackground(float volume) {
    // Stored as well as applied, because play2d takes the volume anew for each track.
    _volumeBackground = volume;
    if (!_newEngine) {
        simplePlayer().setBackgroundMusicVolume(volume);
    } else if (_music.id != -1) {
        soundPlayer().setVolume(_music.id, volume);
    }
}

void WAudioControl::setVolumeEffect(float volume) {
    _volumeEffect = volume;
    if (!_newEngine) {
        simplePlayer().setEffectsVolume(volume);
        return;
    }
    // Only loops can be adjusted while they sound; a one-shot already playing on this engine keeps
    // its volume, and the next effect starts with the new one.
    for (auto it = _loopingEffects.rbegin(); it != _loopingEffects.rend(); ++it) {
        soundPlayer().setVolume(it->id, volume);
    }
}

// Switching on also stops everything and does not bring back earlier music; the caller has to
// start it again.
void WAudioControl::enableAudio(bool enable) {
    _enable = enable;
    stopAll();
}

void WAudioControl::enableNewEngine(bool enable) {
    if (enable != _newEngine) {
        // Silence the player being left too: nothing could stop its sounds afterwards.
        stopAll();
    }
    // The flag changes between the two stopAll calls because stopAll acts on the engine the flag
    // names. Passing the value already in force still stops all sound.
    _newEngine = enable;
    stopAll();
}

void WAudioControl::preloadBackgroundMusic(const std::string& name) {
    if (!_newEngine) {
        simplePlayer().preloadBackgroundMusic(name);
    }
}

void WAudioControl::preloadEffect(const std::string& name) {
    if (!_newEngine) {
        simplePlayer().preloadEffect(name);
    }
}

void WAudioControl::setLoopSound(const std::string& name, bool loop) {
    if (!_newEngine) {
        return;
    }
    int id = _getAudioId(name);
    if (id != -1) {
        soundPlayer().setLoop(id, loop);
    }
}

// Gives -1 under the simple player and for a name without a recorded id, so callers must take a
// negative result as unknown.
float WAudioControl::getDurationSound(const std::string& name) {
    if (!_newEngine) {
        return -1.0f;
    }
    int id = _getAudioId(name);
    return id == -1 ? -1.0f : soundPlayer().getDuration(id);
}

// Looks through the loops from newest to oldest and then at the music, so a loop wins if both
// share a name. After stopAll the music's name remains but its id is -1, so the lookup still
// reports no sound.
int WAudioControl::_getAudioId(const std::string& name) const {
    for (auto it = _loopingEffects.rbegin(); it != _loopingEffects.rend(); ++it) {
        if (it->name == name) {
            return it->id;
        }
    }
    return _music.name == name ? _music.id : -1;
}
