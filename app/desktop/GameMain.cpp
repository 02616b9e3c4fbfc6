#include "app/desktop/GameMain.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/desktop/BoardAutoplay.h"
#include "app/desktop/BoardCursor.h"
#include "app/desktop/ButtonFocus.h"
#include "app/desktop/DesktopShell.h"
#include "app/desktop/InputStorm.h"
#include "app/desktop/ShellCommands.h"
#include "engine/platform/FileUtils.h"
#include "game/shell/startup/AssetSearchPaths.h"
#include "game/shell/startup/GameApplication.h"

namespace {

// The game's content is its search paths' folders under the asset root. Without them every
// picture would fail on its own line behind a black window; one line says where we looked.
bool hasGameContent() {
    const std::string root = engine::FileUtils::defaultResourceRootPath();
    for (const std::string& folder : assetSearchPaths()) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(root + folder, ignored)) {
            std::fprintf(stderr,
                         "kelm-tessaro: no game content in %s (looked for %s there); point "
                         "--assets at the built content, such as build/release/assets\n",
                         root.c_str(), folder.substr(0, folder.find('/')).c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

namespace tessaro::desktop {

int runGame(int argc, char** argv, const std::function<void(const DesktopOptions&)>& installHost) {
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
    if (installHost) {
        installHost(options);
    }
    DesktopShell shell(options);
    if (!hasGameContent()) {
        return 1;
    }
    BoardAutoplay::addTo(shell.scriptRunner());
    ShellCommands::addTo(shell.scriptRunner());
    InputStorm::addTo(shell.scriptRunner(), {.background = [&shell] { shell.enterBackground(); },
                                             .foreground = [&shell] { shell.enterForeground(); }});
    // Made once the game runs: a bad script or option ends the program before any frame.
    std::optional<BoardCursor> cursor;
    std::optional<ButtonFocus> focus;
    shell.setReadyHook([&cursor, &focus] {
        cursor.emplace();
        focus.emplace();
    });
    // The back key on the home screen quits the desktop program.
    GameApplication game({.quit = [&shell] { shell.requestQuit(); }});
    return shell.run(game);
}

}  // namespace tessaro::desktop
