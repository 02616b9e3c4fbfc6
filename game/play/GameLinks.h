// GameLinks: every call the game screen makes into the pieces around it (the saved progress,
// the achievements, the host application, the screen switcher and the pause dialog), in one
// place, so the scene's rules read without the plumbing.
//
//     GameLinks::sendAction("start_game", "classic");
//     GameLinks::changeScene(GameLinks::kSceneChoose);
#pragma once

#include <functional>
#include <string>

#include "game/progress/AchievementTypes.h"

namespace engine {
class ActionInterval;
}

class GameLinks {
  public:
    static constexpr int kSceneChoose = 2;
    static constexpr int kSceneGame = 4;

    // A timed action that calls `step` with its progress from 0 to 1 and its duration.
    static engine::ActionInterval* custom(float duration,
                                          const std::function<void(float, float)>& step);

    // The host application.
    static void preloadAdmob();
    static void sendAction(const std::string& action, const std::string& name);
    static void actionType(int type);
    static void showLeaderboard();

    // The saved progress.
    static int getSpecialCount();
    static bool subSpecialCount();
    static int getHighScore(int mode);
    static void setHighScore(int mode, int score);
    static int getGentleHighScore();
    static void setGentleHighScore(int score);
    static int getLevelNow();
    static void setLevelNow(int level);
    static void setStarTarget(int level, int stars);
    static void addAchievement(Achievement_Type kind, int value);

    // The screens and the dialog host.
    static void changeScene(int type);
    struct PauseHooks {
        std::function<void()> resume, replay, menu, help;
    };
    static void showPause(bool visible);
    static void setPauseHooks(const PauseHooks& hooks);
    // The pause and help dialogs forget a game that is left: their controls only close them.
    static void releasePauseHooks();
    // Shows the help dialog at help picture `picture`; its close control then runs `closed`.
    static void showHelp(const std::function<void()>& closed, int picture = 1);
    static void hideHelp();
};
