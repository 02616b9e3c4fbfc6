// kelm-tessaro: the desktop program. It opens the window (or the offscreen surface), stands in
// for the phone's host and runs the game's own start-up, as the phone does.
#include <cstdio>

#include "app/desktop/BoardAutoplay.h"
#include "app/desktop/DesktopHost.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopShell.h"
#include "app/desktop/ShellCommands.h"
#include "game/shell/startup/GameApplication.h"

int main(int argc, char** argv) {
    using namespace tessaro::desktop;
    DesktopOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "kelm-tessaro: %s\n%s\n", error.c_str(), DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", DesktopOptions::usage());
        return 0;
    }
    DesktopHost::install(options.offline);
    DesktopShell shell(options);
    BoardAutoplay::addTo(shell.scriptRunner());
    ShellCommands::addTo(shell.scriptRunner());
    // The back key on the home screen quits the desktop program.
    GameApplication game({.quit = [&shell] { shell.requestQuit(); }});
    return shell.run(game);
}
