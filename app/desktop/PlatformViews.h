// PlatformViews: what the desktop shows where a phone's game service would open its own
// achievements and leaderboard screens: the game's own achievements dialog, and the player's
// bests per mode in a notice.
//
//     DesktopHost::install(offline, {.achievements = PlatformViews::showAchievements,
//                                    .leaderboard = PlatformViews::showLeaderboard});
#pragma once

#include <string>

namespace tessaro::desktop {

class PlatformViews {
  public:
    static void showAchievements();
    static void showLeaderboard();
    // The bests of every mode, as the leaderboard notice shows them.
    static std::string leaderboardText();
};

}  // namespace tessaro::desktop
