#include "engine/platform/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kWantedDecoders = MIX_INIT_MP3 | MIX_INIT_OGG;
constexpr int kFrequency = 44100;
// The mixer is woken once a chunk. 2048 frames are 46 ms: a sound asked for starts within that
// (the next chunk the mixer fills), under the ~50 ms by which a sound may trail what is seen
// before it feels late, and half as many wakes as 1024 (23 ms) cost noticeably less on a
// screen at rest, where the music is all that plays.
constexpr int kChunkFrames = 2048;

int bytesPerSample(Uint16 format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

}  // namespace

AudioDevice& AudioDevice::getInstance() {
    // Kept for the whole process: the mixer's thread may still call in while it exits.
    static AudioDevice* device = new AudioDevice();
    return *device;
}

bool AudioDevice::isReady() {
    if (!_triedOpen) {
        _triedOpen = true;
        open();
    }
    return isOpen();
}

bool AudioDevice::isOpen() {
    if (_open && _lossReported.exchange(false)) {
        handleLoss();
    }
    return _open;
}

double AudioDevice::secondsOf(const Mix_Chunk& chunk) const {
    const int bytesPerSecond = _frequency * _channels * bytesPerSample(_format);
    return bytesPerSecond > 0 ? static_cast<double>(chunk.alen) / bytesPerSecond : 0.0;
}

void AudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); sound is off", SDL_GetError());
        return;
    }
    const int decoders = Mix_Init(kWantedDecoders);
    if ((decoders & MIX_INIT_MP3) == 0) {
        log("Audio: no MP3 decoder (%s); MP3 sounds stay silent", Mix_GetError());
    }
    if ((decoders & MIX_INIT_OGG) == 0) {
        log("Audio: no OGG decoder (%s); OGG sounds stay silent", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        log("Audio: no audio device (%s); sound is off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&_frequency, &_format, &_channels);
    Mix_AllocateChannels(kMixingChannels);
    // The device-removed notice comes as an event; the watch sees it whoever pumps events.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_AddEventWatch(&AudioDevice::watchEvents, this);
    _open = true;
}

void AudioDevice::handleLoss() {
    log("Audio: the output device was lost; sound is off from now on");
    // Halting ends every sound the normal way, so whoever waits for a finish still hears of it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _open = false;
}

int SDLCALL AudioDevice::watchEvents(void* self, SDL_Event* event) {
    // Only opened devices report removal, and the mixer's is our only output.
    if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0) {
        static_cast<AudioDevice*>(self)->_lossReported = true;
    }
    return 0;
}

}  // namespace engine
