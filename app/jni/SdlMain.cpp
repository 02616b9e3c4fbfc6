// The game library's entry for SDL's host: SDL's activity loads libSDL2.so and then this
// library (whose JNI_OnLoad installs the JVM as the game's host), and runs SDL_main on its own
// thread with the arguments the activity gives.
#include <SDL_main.h>

#include "app/desktop/GameMain.h"

extern "C" int SDL_main(int argc, char* argv[]) {
    return tessaro::desktop::runGame(argc, argv, {});
}
