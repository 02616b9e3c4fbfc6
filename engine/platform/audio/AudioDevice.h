// AudioDevice: the one mixer output that every audio player shares.
//
// It opens the mixer the first time a player needs it and only then. Without an audio device
// the players still run: they play nothing, and one log line says why. When the device goes
// away during play (a headset unplugged, a sound server gone) the loss is logged, what was
// playing is halted so that finish notices still go out, and from then on sound is off.
//
//     auto& device = engine::AudioDevice::getInstance();
//     if (device.isReady()) {
//         double seconds = device.secondsOf(*chunk);
//     }
#pragma once

#include <SDL_events.h>
#include <SDL_mixer.h>

#include <atomic>

namespace engine {

class AudioDevice {
  public:
    static AudioDevice& getInstance();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the mixer on first use. False when there is no device or it was lost; main thread.
    bool isReady();
    // Whether the mixer is open now, without opening it: what only changes a playing sound
    // (a volume, a pause) need not open the device, so the game can start without it.
    bool isOpen();
    // The playing time of a decoded sound at the device's format.
    double secondsOf(const Mix_Chunk& chunk) const;
    int frequency() const { return _frequency; }
    Uint16 format() const { return _format; }
    int channelCount() const { return _channels; }

    static constexpr int kMixingChannels = 32;

  private:
    AudioDevice() = default;
    void open();
    void handleLoss();
    static int SDLCALL watchEvents(void* self, SDL_Event* event);

    bool _triedOpen = false;
    bool _open = false;
    // Set from whichever thread reports the loss; acted on at the next call on the main thread.
    std::atomic<bool> _lossReported{false};
    int _frequency = 0;
    Uint16 _format = 0;
    int _channels = 0;
};

}  // namespace engine
