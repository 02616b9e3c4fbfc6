#include "engine/platform/audio/SoundChannels.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/audio/AudioDevice.h"

namespace engine {

namespace {

int toMixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

Uint8 toPanLevel(float level) {
    return static_cast<Uint8>(std::clamp(level, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Full level on both sides unregisters the mixer's panning effect, so centred sounds cost
// nothing and a channel never keeps the pan of the sound it played before.
void applyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, toPanLevel(1.0f - pan), toPanLevel(1.0f + pan));
}

}  // namespace

SoundChannels& SoundChannels::getInstance() {
    // Kept for the whole process: the mixer's thread may still call in while it exits.
    static SoundChannels* channels = new SoundChannels();
    return *channels;
}

SoundChannels::SoundChannels() : _channels(AudioDevice::kMixingChannels) {}

int SoundChannels::play(Mix_Chunk* chunk, bool loop, float volume, float pan,
                        FinishHandler onFinish) {
    if (chunk == nullptr || !AudioDevice::getInstance().isReady()) {
        return -1;
    }
    static const bool hooked = [] {
        Mix_ChannelFinished(&SoundChannels::channelFinished);
        return true;
    }();
    (void)hooked;

    if (!hasFreeChannel() && !makeRoom()) {
        return -1;
    }
    int channel = -1;
    int id = -1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto free = std::find_if(_channels.begin(), _channels.end(),
                                       [](const Channel& c) { return c.id < 0; });
        if (free == _channels.end()) {
            return -1;
        }
        channel = static_cast<int>(free - _channels.begin());
        id = _nextId++;
        *free = Channel{};
        free->id = id;
        free->chunk = chunk;
        free->onFinish = std::move(onFinish);
        free->loop = loop;
    }
    Mix_Volume(channel, toMixerVolume(volume));
    applyPan(channel, pan);
    return startOn(channel, loop) ? id : -1;
}

bool SoundChannels::hasFreeChannel() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::any_of(_channels.begin(), _channels.end(),
                       [](const Channel& c) { return c.id < 0; });
}

bool SoundChannels::makeRoom() {
    int oldest = -1;
    FinishHandler handler;
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Ids only grow, so the smallest one that plays once is the oldest effect; a looping
        // sound (an alarm, a hum) is not an effect that is nearly over.
        for (std::size_t i = 0; i < _channels.size(); ++i) {
            const Channel& c = _channels[i];
            if (c.id >= 0 && !c.loop && (oldest < 0 || c.id < oldest)) {
                oldest = c.id;
                channel = static_cast<int>(i);
            }
        }
        if (channel >= 0) {
            handler = std::move(_channels[static_cast<std::size_t>(channel)].onFinish);
            _channels[static_cast<std::size_t>(channel)] = Channel{};
        }
    }
    // Fast play asks for sounds faster than they end: one line a second is enough to tell.
    const Uint64 now = SDL_GetTicks64();
    if (_lastBusyLog == 0 || now - _lastBusyLog >= 1000) {
        _lastBusyLog = now;
        log(channel >= 0 ? "Audio: all %d channels are busy; the oldest effect makes room"
                         : "Audio: all %d channels are busy with looping sounds; a sound is "
                           "dropped",
            AudioDevice::kMixingChannels);
    }
    if (channel < 0) {
        return false;
    }
    // Freed first, so the halt reaches channelFinished() with no one to tell; the sound's own
    // listener still hears that it ended.
    Mix_HaltChannel(channel);
    if (handler) {
        handler(oldest, SoundEnd::Finished);
    }
    return true;
}

bool SoundChannels::startOn(int channel, bool loop) {
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        Channel& c = _channels[static_cast<std::size_t>(channel)];
        c.mixerLoops = loop;
        c.awaitingRestart = false;
        c.paused = false;
        c.startedAt = SDL_GetTicks64();
        c.pausedFor = 0;
        chunk = c.chunk;
    }
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) >= 0) {
        return true;
    }
    log("Audio: cannot play a sound (%s)", Mix_GetError());
    std::lock_guard<std::mutex> lock(_mutex);
    _channels[static_cast<std::size_t>(channel)] = Channel{};
    return false;
}

bool SoundChannels::restartLooping(int id) {
    const bool ready = AudioDevice::getInstance().isReady();
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        channel = findChannel(id);
        if (channel < 0 || !_channels[static_cast<std::size_t>(channel)].awaitingRestart) {
            return false;
        }
        if (!ready) {
            _channels[static_cast<std::size_t>(channel)] = Channel{};
            return false;
        }
    }
    return startOn(channel, true);
}

void SoundChannels::stop(int id) {
    int channel = -1;
    bool playing = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        channel = findChannel(id);
        if (channel < 0) {
            return;
        }
        // Freed first, so the halt below reaches channelFinished() with no one to tell.
        playing = !_channels[static_cast<std::size_t>(channel)].awaitingRestart;
        _channels[static_cast<std::size_t>(channel)] = Channel{};
    }
    if (playing) {
        Mix_HaltChannel(channel);
    }
}

void SoundChannels::stopChunk(const Mix_Chunk* chunk) {
    std::vector<int> ids;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const Channel& c : _channels) {
            if (c.id >= 0 && c.chunk == chunk) {
                ids.push_back(c.id);
            }
        }
    }
    for (int id : ids) {
        stop(id);
    }
}

bool SoundChannels::isPlayingChunk(const Mix_Chunk* chunk) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::any_of(_channels.begin(), _channels.end(),
                       [chunk](const Channel& c) { return c.id >= 0 && c.chunk == chunk; });
}

void SoundChannels::pause(int id) {
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        channel = findChannel(id);
        if (channel < 0 || _channels[static_cast<std::size_t>(channel)].paused) {
            return;
        }
        Channel& c = _channels[static_cast<std::size_t>(channel)];
        c.paused = true;
        c.pausedAt = SDL_GetTicks64();
    }
    Mix_Pause(channel);
    // The mixer marks a pause with the tick count, and a count of 0 (the first millisecond after
    // start-up) reads as "not paused".
    if (Mix_Paused(channel) == 0 && Mix_Playing(channel) != 0) {
        SDL_Delay(1);
        Mix_Pause(channel);
    }
}

void SoundChannels::resume(int id) {
    int channel = -1;
    bool endThisPass = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        channel = findChannel(id);
        if (channel < 0 || !_channels[static_cast<std::size_t>(channel)].paused) {
            return;
        }
        Channel& c = _channels[static_cast<std::size_t>(channel)];
        c.paused = false;
        c.pausedFor += SDL_GetTicks64() - c.pausedAt;
        endThisPass = c.mixerLoops && !c.loop;
    }
    Mix_Resume(channel);
    if (endThisPass) {
        expireAtEndOfPass(channel);
    }
}

void SoundChannels::setVolume(int id, float volume) {
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        channel = findChannel(id);
    }
    if (channel >= 0) {
        Mix_Volume(channel, toMixerVolume(volume));
    }
}

void SoundChannels::setLoop(int id, bool loop) {
    int channel = -1;
    bool paused = false;
    bool mixerLoops = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        channel = findChannel(id);
        if (channel < 0 || _channels[static_cast<std::size_t>(channel)].loop == loop) {
            return;
        }
        Channel& c = _channels[static_cast<std::size_t>(channel)];
        c.loop = loop;
        paused = c.paused;
        mixerLoops = c.mixerLoops;
    }
    // A sound the mixer plays once learns to loop when it ends (channelFinished asks for a
    // restart); one the mixer loops is cut at the end of its pass. A paused sound's pass end is
    // set when it resumes.
    if (!mixerLoops || paused) {
        return;
    }
    if (loop) {
        Mix_ExpireChannel(channel, -1);
    } else {
        expireAtEndOfPass(channel);
    }
}

void SoundChannels::expireAtEndOfPass(int channel) {
    Uint64 remaining = 1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const Channel& c = _channels[static_cast<std::size_t>(channel)];
        const auto pass =
            static_cast<Uint64>(AudioDevice::getInstance().secondsOf(*c.chunk) * 1000.0);
        const Uint64 played = SDL_GetTicks64() - c.startedAt - c.pausedFor;
        if (pass > 0) {
            remaining = std::max<Uint64>(1, pass - played % pass);
        }
    }
    Mix_ExpireChannel(channel, static_cast<int>(remaining));
}

bool SoundChannels::isActive(int id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return findChannel(id) >= 0;
}

bool SoundChannels::isPaused(int id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const int channel = findChannel(id);
    return channel >= 0 && _channels[static_cast<std::size_t>(channel)].paused;
}

double SoundChannels::durationOf(int id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const int channel = findChannel(id);
    if (channel < 0) {
        return -1.0;
    }
    return AudioDevice::getInstance().secondsOf(
        *_channels[static_cast<std::size_t>(channel)].chunk);
}

int SoundChannels::findChannel(int id) const {
    if (id < 0) {
        return -1;
    }
    const auto found = std::find_if(_channels.begin(), _channels.end(),
                                    [id](const Channel& c) { return c.id == id; });
    return found == _channels.end() ? -1 : static_cast<int>(found - _channels.begin());
}

void SDLCALL SoundChannels::channelFinished(int channel) {
    SoundChannels& self = getInstance();
    std::lock_guard<std::mutex> lock(self._mutex);
    if (channel < 0 || channel >= static_cast<int>(self._channels.size())) {
        return;
    }
    Channel& c = self._channels[static_cast<std::size_t>(channel)];
    if (c.id < 0 || c.awaitingRestart) {
        return;
    }
    const int id = c.id;
    FinishHandler handler;
    SoundEnd end = SoundEnd::Finished;
    if (c.loop && !c.mixerLoops && c.onFinish) {
        c.awaitingRestart = true;
        end = SoundEnd::WantsRestart;
        handler = c.onFinish;
    } else {
        handler = std::move(c.onFinish);
        c = Channel{};
    }
    // Still under the lock: once stop() or a player's teardown has taken _mutex, no handler of
    // theirs is running or will run.
    if (handler) {
        handler(id, end);
    }
}

}  // namespace engine
