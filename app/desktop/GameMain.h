// runGame: the game's main on every host. It reads the command line, opens the window (or the
// offscreen surface), adds the script commands and runs the game's own start-up until the game
// quits. `installHost` puts the host in place once the options are known: the desktop program
// installs its stand-in; the shared library passes none, its JNI_OnLoad has installed the JVM.
//
//     int main(int argc, char** argv) {
//         return runGame(argc, argv, [](const DesktopOptions& o) { DesktopHost::install(o.offline);
//         });
//     }
#pragma once

#include <functional>

#include "app/desktop/DesktopOptions.h"

namespace tessaro::desktop {

int runGame(int argc, char** argv, const std::function<void(const DesktopOptions&)>& installHost);

}  // namespace tessaro::desktop
