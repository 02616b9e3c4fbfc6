/*
 * Maps a kind of report or a dialog tab to its range of achievement indexes, and an index to its
 * kind's word, all from one table.
 */
#include "game/progress/AchievementTypes.h"

namespace {

struct Kind {
    Achievement_Type type;
    int tab;
    AchievementRange range;
    const char* word;
};

// In index order; the tabs show score, special, level and fire.
constexpr Kind kKinds[] = {
    {ACHIEVEMENT_TYPE_SCORE, 1, {0, 37}, "score"},
    {ACHIEVEMENT_TYPE_SPECIAL_ITEM, 2, {38, 47}, "special"},
    {ACHIEVEMENT_TYPE_LEVEL, 3, {48, 54}, "level"},
    {ACHIEVEMENT_TYPE_FIRE, 4, {55, 62}, "fire"},
};

constexpr AchievementRange kNone{0, -1};
constexpr AchievementRange kAll{ACHIEVEMENT_CONTENT_FIRST, ACHIEVEMENT_CONTENT_LAST};

}  // namespace

AchievementRange achievementRangeOfType(Achievement_Type type) {
    for (const Kind& kind : kKinds) {
        if (kind.type == type) {
            return kind.range;
        }
    }
    return kNone;
}

AchievementRange achievementRangeOfTab(int tab) {
    for (const Kind& kind : kKinds) {
        if (kind.tab == tab) {
            return kind.range;
        }
    }
    return kAll;
}

// The ranges must stay ascending and without gaps, as only the upper end is tested: 40 is past 37
// but within 47, giving "special"; above 62 gives "fire".
const char* achievementKindWord(int index) {
    for (const Kind& kind : kKinds) {
        if (index <= kind.range.last) {
            return kind.word;
        }
    }
    return kKinds[3].word;
}
