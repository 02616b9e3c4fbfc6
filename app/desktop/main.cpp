// kelm-tessaro: the desktop program. Until the game's screens land it plays the board preview.
#include <cstdio>

#include "app/desktop/BoardAutoplay.h"
#include "app/desktop/BoardPreviewApplication.h"
#include "app/desktop/DesktopHost.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopShell.h"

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
    BoardPreviewApplication application([&shell] { shell.requestQuit(); });
    return shell.run(application);
}
