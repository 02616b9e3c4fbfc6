// MixerLibrary: SDL_mixer, loaded when the game first asks for sound rather than when it starts.
// Linked in, the mixer and its codecs (tracker music, MIDI with its synthesiser and sound-font
// kit, FLAC, Opus, MP3...) are two dozen libraries the dynamic loader binds before the first
// frame can be drawn. The Mix_ functions the engine calls are defined in MixerLibrary.cpp: each
// loads the library on its first call (once for all, from any thread) and forwards to it.
// Without the library they fail as the mixer does without a device (Mix_OpenAudio gives -1,
// loads give nullptr and close a stream handed over), with SDL_GetError naming the library, so
// the game runs silent after one log line from the audio device.
//
//     if (!engine::MixerLibrary::isLoaded()) { ... }  // nothing has asked for sound yet
#pragma once

namespace engine {

class MixerLibrary {
  public:
#ifdef __ANDROID__
    // An app's own libraries carry no version in their names.
    static constexpr const char* kName = "libSDL2_mixer.so";
#else
    static constexpr const char* kName = "libSDL2_mixer-2.0.so.0";
#endif

    // Whether the library is in the process, without loading it.
    static bool isLoaded();
};

}  // namespace engine
