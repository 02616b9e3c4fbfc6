// kelm-tessaro: the desktop program. It opens the window (or the offscreen surface), stands in
// for the phone's host and runs the game's own start-up, as the phone does.
#include "app/desktop/DesktopHost.h"
#include "app/desktop/GameMain.h"
#include "app/desktop/PlatformViews.h"

int main(int argc, char** argv) {
    using namespace tessaro::desktop;
    return runGame(argc, argv, [](const DesktopOptions& options) {
        DesktopHost::install(options.offline, {.achievements = PlatformViews::showAchievements,
                                               .leaderboard = PlatformViews::showLeaderboard});
    });
}
