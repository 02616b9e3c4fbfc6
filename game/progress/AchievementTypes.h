// The achievements' shared types: the kinds of report, the index of each achievement, and one
// achievement's record. The index ranges of the kinds are fixed: saved records are kept by
// index.
//
//     AchievementController::getInstance()->addAction(ACHIEVEMENT_TYPE_SCORE, 4200);
#pragma once

#include <cstdint>
#include <string>

enum Achievement_Type : std::int32_t {
    ACHIEVEMENT_TYPE_LEVEL = 0,         // the highest unlocked mission
    ACHIEVEMENT_TYPE_SCORE = 1,         // the score of one game
    ACHIEVEMENT_TYPE_SPECIAL_ITEM = 2,  // colour specials fired in one game
    ACHIEVEMENT_TYPE_FIRE = 3,          // butterflies caught in one hunt
};

// The index of an achievement, 0 to 62, in the order the dialog's tabs list them.
enum Achievement_Content : std::int32_t {
    ACHIEVEMENT_CONTENT_FIRST = 0,
    ACHIEVEMENT_CONTENT_LAST = 62,
};

inline constexpr int kAchievementCount = ACHIEVEMENT_CONTENT_LAST + 1;

struct Achievement_State {
    std::string id;  // the game service's identifier
    std::string name;
    std::string description;
    bool completed = false;
    bool claimed = false;
    bool pending = false;  // never saved: a claim the game service has not confirmed yet
    int reward = 0;        // special items paid on the claim; below 1 pays none
    int progress = 0;      // the best value reported for the kind, never above target
    int target = 0;
};

// The first and last index of a kind or of a dialog tab (1 to 4); any other tab spans all 63.
struct AchievementRange {
    int first;
    int last;
};
AchievementRange achievementRangeOfType(Achievement_Type type);
AchievementRange achievementRangeOfTab(int tab);
// The word the text table names an achievement by: "score", "special", "level" or "fire".
const char* achievementKindWord(int index);
