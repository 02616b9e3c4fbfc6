// AchievementController: the 63 achievements and their saved state. Each keeps the best value
// ever reported for its kind and completes when it reaches its target; a completed one is
// claimed once, which pays its reward and unlocks it on the game service. Names, texts,
// targets and rewards come from the text table; every change of a record is saved at once.
//
//     auto* achievements = AchievementController::getInstance();
//     achievements->addAction(ACHIEVEMENT_TYPE_SCORE, finalScore);
//     int paid = achievements->claimReward(ACHIEVEMENT_CONTENT_FIRST);   // into the stock
#pragma once

#include <map>
#include <string>

#include "game/progress/AchievementTypes.h"

class AchievementController {
  public:
    using Achievements = std::map<Achievement_Content, Achievement_State>;

    // Created on first use, which also loads the achievements.
    static AchievementController* getInstance();

    // Resets the game service's achievements on the very first start (once per installation),
    // then reads the text table and the saved records.
    void loadContent();
    Achievements getAchievement() const { return _achievements; }

    // Applies a report to every open achievement of the kind, all saved together.
    void addAction(Achievement_Type type, int value);
    // Claims a completed, unclaimed achievement: the reward it pays, or 0 when nothing can be
    // claimed. An achievement whose reward is -1 gives -1 either way.
    int getReward(Achievement_Content index);
    // Claims as getReward does and pays a reward above 0 into the special-item stock; the claim
    // and the payment are saved together, so neither is ever kept without the other.
    int claimReward(Achievement_Content index);
    // Completed and not yet claimed, in a dialog tab (1 to 4) or among all for any other tab.
    int getRewardCount(int tab) const;
    // Sends every claimed achievement to the game service in one call.
    void pushAchievement();
    void progressAchievement(Achievement_Content index, bool pending);

    // The game service's identifier of each index (a fixed table).
    static const std::string& platformIdentifier(int index);
    // The saved form of a record: "progress|completed|claimed".
    static std::string savedText(const Achievement_State& state);

  private:
    AchievementController();
    void _save(Achievement_Content index) const;
    static bool _meetTarget(Achievement_State& state);

    Achievements _achievements;
};
