/*
 * Answers requests for achievements and the leaderboard through the game's TopLayer, and does
 * nothing while there is no TopLayer. The leaderboard text is built anew from DatabaseController
 * on each call.
 */
#include "app/desktop/PlatformViews.h"

#include "game/libs/WSupport.h"
#include "game/progress/DatabaseController.h"
#include "game/shell/core/TopLayer.h"

namespace tessaro::desktop {

void PlatformViews::showAchievements() {
    if (TopLayer::hasInstance()) {
        TopLayer::getInstance()->setVisibleBoxAchievement(true, false);
    }
}

void PlatformViews::showLeaderboard() {
    if (TopLayer::hasInstance()) {
        TopLayer::getInstance()->showNotice(leaderboardText());
    }
}

// High scores 2, 3 and 4 go under CLASSIC, TIME and BUTTERFLIES, so a label and its index must
// change together.
std::string PlatformViews::leaderboardText() {
    auto* saved = DatabaseController::getInstance();
    // The notice shows two lines.
    return "BESTS: CLASSIC " + WSupport::groupDigits(saved->getHighScore(2)) + ", TIME " +
           WSupport::groupDigits(saved->getHighScore(3)) + ", BUTTERFLIES " +
           WSupport::groupDigits(saved->getHighScore(4)) + "\nMISSION " +
           WSupport::groupDigits(saved->getLevelNow()) + " WITH " +
           WSupport::groupDigits(saved->getStarCount()) + " STARS";
}

}  // namespace tessaro::desktop
