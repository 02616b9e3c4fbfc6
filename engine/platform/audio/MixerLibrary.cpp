/*
 * Defines the Mix_ functions the engine calls as thin forwarders to a mixer library that is loaded
 * at run time. The first call of a forwarder goes through find to library, which loads the library
 * once for all of them; the address found is then kept in that forwarder's own static. When the
 * library or a function is missing, the forwarder returns a fixed failure value, so callers need
 * no special case.
 */
#include "engine/platform/audio/MixerLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <string>

#include "engine/platform/RuntimeLibrary.h"

namespace engine {
namespace {

// Exactly one of the two tells the outcome: a handle when the load worked, or a null handle with
// the reason in `error`.
struct Loaded {
    void* handle = nullptr;
    std::string error;  // why it could not be loaded
};

// Kept for the whole process, as the sound device is: static objects may still free sounds
// through the forwarders while the process exits.
const Loaded& library() {
    // The language runs this initialiser once even when several threads arrive together. A failed
    // load is kept like a successful one, so the library is not looked for again later.
    static const Loaded* loaded = [] {
        auto* made = new Loaded;
        // Local: the mixer's own names stay its own, beside the forwarders below.
        std::string error;
        made->handle = RuntimeLibrary::open(MixerLibrary::kName, error);
        if (made->handle == nullptr) {
            made->error = "no sound library: " + error;
        }
        return made;
    }();
    return *loaded;
}

// The library's own `name`, or nullptr (with SDL's error saying why) when it is missing.
template <typename Function>
Function find(const char* name) {
    const Loaded& loaded = library();
    // The lookup goes through the handle, so it finds the library's function and not the forwarder
    // of the same name defined below.
    void* found = loaded.handle ? dlsym(loaded.handle, name) : nullptr;
    if (found == nullptr) {
        // The text goes through "%s" because the loader's message may itself contain percent
        // signs. The joined string is a temporary that lives until the call returns, which is long
        // enough since SDL copies the text.
        SDL_SetError("%s", loaded.handle
                               ? (std::string(MixerLibrary::kName) + " has no " + name).c_str()
                               : loaded.error.c_str());
    }
    return reinterpret_cast<Function>(found);
}

}  // namespace

// Asks about the name instead of calling library(), which would load the mixer just to answer.
bool MixerLibrary::isLoaded() {
    return RuntimeLibrary::isLoaded(kName);
}

}  // namespace engine

// Each forwarder finds its function once; without the library it gives `failed`.
#define TESSARO_MIXER_FORWARD(Result, name, parameters, arguments, failed) \
    extern "C" Result SDLCALL name parameters {                            \
        using Function = Result(SDLCALL*) parameters;                      \
        static const Function real = engine::find<Function>(#name);        \
        return real ? real arguments : failed;                             \
    }
// The same for functions without a result; without the library the call simply does nothing.
// Parameters and arguments come in their own parentheses, so that their commas do not split the
// macro's arguments: (channel) becomes real(channel).
#define TESSARO_MIXER_FORWARD_VOID(name, parameters, arguments)     \
    extern "C" void SDLCALL name parameters {                       \
        using Function = void(SDLCALL*) parameters;                 \
        static const Function real = engine::find<Function>(#name); \
        if (real) {                                                 \
            real arguments;                                         \
        }                                                           \
    }
// A load that fails still owns the stream it was handed to close, as the mixer's own does.
#define TESSARO_MIXER_FORWARD_LOAD(Result, name)                         \
    extern "C" Result* SDLCALL name(SDL_RWops* source, int freeSource) { \
        using Function = Result*(SDLCALL*)(SDL_RWops*, int);             \
        static const Function real = engine::find<Function>(#name);      \
        if (real) {                                                      \
            return real(source, freeSource);                             \
        }                                                                \
        if (freeSource && source) {                                      \
            SDL_RWclose(source);                                         \
        }                                                                \
        return nullptr;                                                  \
    }

// The last argument of each TESSARO_MIXER_FORWARD line is the answer given without the library,
// chosen to fit how that function reports. Mix_PlayChannel needs -1, as 0 would name channel 0,
// and Mix_OpenAudio and Mix_PlayMusic need -1, as 0 means success there. Mix_Playing gives 0 for
// nothing playing, and Mix_QuerySpec gives 0 for a mixer that is not open. The signatures must
// match SDL_mixer.h, which is included above and declares the same C functions. A Mix_ function
// the engine starts to use needs a line here too.
TESSARO_MIXER_FORWARD(int, Mix_Init, (int flags), (flags), 0)
TESSARO_MIXER_FORWARD(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunk),
                      (frequency, format, channels, chunk), -1)
TESSARO_MIXER_FORWARD(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
                      (frequency, format, channels), 0)
TESSARO_MIXER_FORWARD(int, Mix_AllocateChannels, (int count), (count), 0)
TESSARO_MIXER_FORWARD_LOAD(Mix_Chunk, Mix_LoadWAV_RW)
TESSARO_MIXER_FORWARD_LOAD(Mix_Music, Mix_LoadMUS_RW)
TESSARO_MIXER_FORWARD_VOID(Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
TESSARO_MIXER_FORWARD_VOID(Mix_FreeMusic, (Mix_Music * music), (music))
TESSARO_MIXER_FORWARD_VOID(Mix_ChannelFinished, (void(SDLCALL * finished)(int channel)), (finished))
TESSARO_MIXER_FORWARD_VOID(Mix_SetPostMix,
                           (void(SDLCALL * mixed)(void* data, Uint8* stream, int length),
                            void* data),
                           (mixed, data))
TESSARO_MIXER_FORWARD(int, Mix_SetPanning, (int channel, Uint8 left, Uint8 right),
                      (channel, left, right), 0)
TESSARO_MIXER_FORWARD(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
TESSARO_MIXER_FORWARD(int, Mix_VolumeMusic, (int volume), (volume), 0)
TESSARO_MIXER_FORWARD(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
                      (channel, chunk, loops), -1)
TESSARO_MIXER_FORWARD(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
TESSARO_MIXER_FORWARD(int, Mix_HaltChannel, (int channel), (channel), 0)
TESSARO_MIXER_FORWARD(int, Mix_HaltMusic, (void), (), 0)
TESSARO_MIXER_FORWARD(int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks), 0)
TESSARO_MIXER_FORWARD_VOID(Mix_Pause, (int channel), (channel))
TESSARO_MIXER_FORWARD_VOID(Mix_Resume, (int channel), (channel))
TESSARO_MIXER_FORWARD(int, Mix_Paused, (int channel), (channel), 0)
TESSARO_MIXER_FORWARD_VOID(Mix_PauseMusic, (void), ())
TESSARO_MIXER_FORWARD_VOID(Mix_ResumeMusic, (void), ())
TESSARO_MIXER_FORWARD(int, Mix_PausedMusic, (void), (), 0)
TESSARO_MIXER_FORWARD(int, Mix_Playing, (int channel), (channel), 0)
TESSARO_MIXER_FORWARD(int, Mix_PlayingMusic, (void), (), 0)
TESSARO_MIXER_FORWARD(double, Mix_GetMusicPosition, (Mix_Music * music), (music), -1.0)
