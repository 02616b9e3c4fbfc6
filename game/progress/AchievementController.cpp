/*
 * Keeps the state of each achievement in a map, built from the content table and the saved records
 * when the single instance is first asked for. Play reports values through addAction, which raises
 * progress to the target and marks completion; a later claim pays the reward and sends the unlock
 * to the platform. An achievement therefore goes from open to completed to claimed, and the
 * platform hears of it at the claim, not at completion. Changes to progress, completed and claimed
 * are written back through _save, which reads the map, so the map must be updated first.
 */
#include "game/progress/AchievementController.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/WHelper.h"
#include "game/libs/WSupport.h"
#include "game/libs/WXmlReader.h"
#include "game/progress/DatabaseController.h"
#include "game/progress/SavedKeys.h"

namespace {

// What the game service knows each achievement by. Unlocks already sent depend on them: keep
// them fixed.
const std::array<std::string, kAchievementCount> kPlatformIdentifiers = {
    "kelm.tessaro.achievement.score_01",   "kelm.tessaro.achievement.score_02",
    "kelm.tessaro.achievement.score_03",   "kelm.tessaro.achievement.score_04",
    "kelm.tessaro.achievement.score_05",   "kelm.tessaro.achievement.score_06",
    "kelm.tessaro.achievement.score_07",   "kelm.tessaro.achievement.score_08",
    "kelm.tessaro.achievement.score_09",   "kelm.tessaro.achievement.score_10",
    "kelm.tessaro.achievement.score_11",   "kelm.tessaro.achievement.score_12",
    "kelm.tessaro.achievement.score_13",   "kelm.tessaro.achievement.score_14",
    "kelm.tessaro.achievement.score_15",   "kelm.tessaro.achievement.score_16",
    "kelm.tessaro.achievement.score_17",   "kelm.tessaro.achievement.score_18",
    "kelm.tessaro.achievement.score_19",   "kelm.tessaro.achievement.score_20",
    "kelm.tessaro.achievement.score_21",   "kelm.tessaro.achievement.score_22",
    "kelm.tessaro.achievement.score_23",   "kelm.tessaro.achievement.score_24",
    "kelm.tessaro.achievement.score_25",   "kelm.tessaro.achievement.score_26",
    "kelm.tessaro.achievement.score_27",   "kelm.tessaro.achievement.score_28",
    "kelm.tessaro.achievement.score_29",   "kelm.tessaro.achievement.score_30",
    "kelm.tessaro.achievement.score_31",   "kelm.tessaro.achievement.score_32",
    "kelm.tessaro.achievement.score_33",   "kelm.tessaro.achievement.score_34",
    "kelm.tessaro.achievement.score_35",   "kelm.tessaro.achievement.score_36",
    "kelm.tessaro.achievement.score_37",   "kelm.tessaro.achievement.score_38",
    "kelm.tessaro.achievement.special_39", "kelm.tessaro.achievement.special_40",
    "kelm.tessaro.achievement.special_41", "kelm.tessaro.achievement.special_42",
    "kelm.tessaro.achievement.special_43", "kelm.tessaro.achievement.special_44",
    "kelm.tessaro.achievement.special_45", "kelm.tessaro.achievement.special_46",
    "kelm.tessaro.achievement.special_47", "kelm.tessaro.achievement.special_48",
    "kelm.tessaro.achievement.level_49",   "kelm.tessaro.achievement.level_50",
    "kelm.tessaro.achievement.level_51",   "kelm.tessaro.achievement.level_52",
    "kelm.tessaro.achievement.level_53",   "kelm.tessaro.achievement.level_54",
    "kelm.tessaro.achievement.level_55",   "kelm.tessaro.achievement.fire_56",
    "kelm.tessaro.achievement.fire_57",    "kelm.tessaro.achievement.fire_58",
    "kelm.tessaro.achievement.fire_59",    "kelm.tessaro.achievement.fire_60",
    "kelm.tessaro.achievement.fire_61",    "kelm.tessaro.achievement.fire_62",
    "kelm.tessaro.achievement.fire_63",
};

// Serves the log lines; the return after the switch covers a value outside the named types.
const char* typeName(Achievement_Type type) {
    switch (type) {
        case ACHIEVEMENT_TYPE_LEVEL:
            return "ACHIEVEMENT_TYPE_LEVEL";
        case ACHIEVEMENT_TYPE_SCORE:
            return "ACHIEVEMENT_TYPE_SCORE";
        case ACHIEVEMENT_TYPE_SPECIAL_ITEM:
            return "ACHIEVEMENT_TYPE_SPECIAL_ITEM";
        case ACHIEVEMENT_TYPE_FIRE:
            return "ACHIEVEMENT_TYPE_FIRE";
    }
    return "ACHIEVEMENT";
}

std::string tableText(int index, const char* field) {
    // The table counts from 1 while the index counts from 0: index 4 with field "des" reads the
    // tag made of "achievement_", the kind word and "_5_des".
    const std::string entry = "achievement_" + std::string(achievementKindWord(index)) + "_" +
                              std::to_string(index + 1) + "_" + field;
    return WXmlReader::getInstance()->getNodeTextByTagName(entry);
}

// A missing or damaged record reads as open: every part that is not there counts as 0.
void readSaved(const std::string& text, Achievement_State& state) {
    const auto parts = WSupport::split(text, '|');
    // Each part is checked for before it is read, so a short record never reads past the end.
    // "120|1|0" gives progress 120, completed, not claimed.
    state.progress = parts.size() > 0 ? WSupport::toInt(parts[0]) : 0;
    state.completed = parts.size() > 1 && WSupport::toInt(parts[1]) != 0;
    state.claimed = parts.size() > 2 && WSupport::toInt(parts[2]) != 0;
}

engine::UserDefault& store() {
    return *engine::UserDefault::getInstance();
}

}  // namespace

AchievementController* AchievementController::getInstance() {
    // Built on the first call, so the content table and the store must be ready by then.
    static AchievementController instance;
    return &instance;
}

AchievementController::AchievementController() {
    loadContent();
}

void AchievementController::loadContent() {
    const std::string resetKey = SavedKeys::key(SavedKeys::kDefaultReset);
    if (!store().getBoolForKey(resetKey, false)) {
        // The flag is stored so that the platform reset runs once for a given store and is skipped
        // on later loads.
        store().setBoolForKey(resetKey, true);
        WHelper::getInstance()->resetAchievement();
    }
    // The map is rebuilt from the table and the store. The pending marks are not part of the saved
    // text, so a reload does not bring them back.
    _achievements.clear();
    for (int index = ACHIEVEMENT_CONTENT_FIRST; index <= ACHIEVEMENT_CONTENT_LAST; ++index) {
        Achievement_State state;
        state.id = platformIdentifier(index);
        state.name = tableText(index, "name");
        state.description = tableText(index, "des");
        state.reward = WSupport::toInt(tableText(index, "reward"));
        state.target = WSupport::toInt(tableText(index, "mission"));
        readSaved(store().getStringForKey(SavedKeys::key(SavedKeys::kAchievement, index), "||"),
                  state);
        const auto content = static_cast<Achievement_Content>(index);
        _achievements[content] = state;
        // The state is checked in its place in the map, not in the local copy, because _save
        // writes what the map holds. Records that did not change are not written again.
        if (_meetTarget(_achievements[content])) {
            _save(content);
        }
    }
}

// A record saved under another table's target: a best that reaches the target now completes
// it (and is kept at the target, where a claim expects it); one completed under an easier
// target and never claimed opens again, so that it can still be reached and claimed. A best
// the old table capped below the new target is all that was kept of it.
bool AchievementController::_meetTarget(Achievement_State& state) {
    // A target of 0 or less would count as reached with no progress at all, so such a record stays
    // as loaded. A claimed one stays too, whatever its target is now.
    if (state.target <= 0 || state.claimed) {
        return false;
    }
    if (state.progress >= state.target) {
        // Reports a change only when there is something to write. With a target of 400, a saved
        // "500|0|0" becomes "400|1|0", while "400|1|0" is left alone.
        const bool changed = state.progress != state.target || !state.completed;
        state.progress = state.target;
        state.completed = true;
        return changed;
    }
    if (state.completed) {
        // Progress is kept: with a target of 500, a saved "300|1|0" becomes "300|0|0" and needs
        // 200 more.
        state.completed = false;
        return true;
    }
    return false;
}

// The value is compared with the progress, not added to it, so callers pass a total or a best.
// With a target of 1000, values of 600, 400 and 1500 leave the progress at 600, 600 and then 1000,
// which completes it. One call serves every achievement in the type's range.
void AchievementController::addAction(Achievement_Type type, int value) {
    const AchievementRange range = achievementRangeOfType(type);
    // Lives until the method returns, so each save in the loop falls inside the one batch.
    engine::UserDefault::Batch together(store());
    for (int index = range.first; index <= range.last; ++index) {
        const auto content = static_cast<Achievement_Content>(index);
        Achievement_State& state = _achievements[content];
        // A completed achievement is finished with here: its progress already stands at the
        // target, and further values leave it and its record untouched.
        if (state.completed) {
            continue;
        }
        if (state.progress < value) {
            state.progress = value;
        }
        // The cap matters beyond display: completion below and the claim in getReward both test
        // for progress equal to the target.
        if (state.progress > state.target) {
            state.progress = state.target;
        }
        if (state.progress == state.target) {
            state.completed = true;
            // A high score completes dozens at once: those lines are for --verbose only.
            if (type == ACHIEVEMENT_TYPE_SCORE) {
                engine::logDetail("%s:(Complete) %d", typeName(type), index);
            } else {
                engine::log("%s:(Complete) %d", typeName(type), index);
            }
        }
        _save(content);
    }
}

// Claims the reward and gives its amount, without paying it out; claimReward does that. An index
// not in the map gives 0.
int AchievementController::getReward(Achievement_Content index) {
    const auto found = _achievements.find(index);
    if (found == _achievements.end()) {
        return 0;
    }
    Achievement_State& state = found->second;
    // A reward of -1 is passed through even when nothing can be claimed, so a result of -1 does
    // not tell the caller whether a claim took place.
    const int nothing = state.reward == -1 ? -1 : 0;
    if (state.progress != state.target || state.claimed) {
        return nothing;
    }
    // Marked before the save so that the record carries it; a second call then stops at the check
    // above, and the reward is given once.
    state.claimed = true;
    engine::log("ACHIEVEMENT:(Reward) %d", static_cast<int>(index));
    WHelper::getInstance()->unlockAchievement(state.id);
    _save(index);
    return state.reward;
}

int AchievementController::claimReward(Achievement_Content index) {
    // The batch covers both the claimed record and the adding of the reward.
    engine::UserDefault::Batch together(store());
    const int reward = getReward(index);
    // Only a positive reward is added. 0 and -1 go back to the caller with nothing paid.
    if (reward > 0) {
        DatabaseController::getInstance()->addSpecial(reward);
    }
    return reward;
}

int AchievementController::getRewardCount(int tab) const {
    const AchievementRange range = achievementRangeOfTab(tab);
    int count = 0;
    for (int index = range.first; index <= range.last; ++index) {
        // Throws for an index that was not loaded, so a tab's range must lie within the content
        // range that loadContent fills.
        const Achievement_State& state = _achievements.at(static_cast<Achievement_Content>(index));
        // Counts what is waiting to be claimed: completed with the reward not yet taken.
        count += state.completed && !state.claimed ? 1 : 0;
    }
    return count;
}

// Sends the unlocks of all claimed achievements again in one call, their identifiers joined as
// "a|b". Completed ones that are still unclaimed are left out, and with none claimed no call is
// made.
void AchievementController::pushAchievement() {
    std::string claimed;
    for (const auto& [index, state] : _achievements) {
        if (state.claimed) {
            claimed += (claimed.empty() ? "" : "|") + state.id;
        }
    }
    if (!claimed.empty()) {
        WHelper::getInstance()->unlockAchievement(claimed);
    }
}

void AchievementController::progressAchievement(Achievement_Content index, bool pending) {
    const auto found = _achievements.find(index);
    if (found != _achievements.end()) {
        // Changes the mark in memory only; nothing is saved, and an unknown index is ignored.
        found->second.pending = pending;
    }
}

const std::string& AchievementController::platformIdentifier(int index) {
    // Static because the method returns a reference, which must outlive the call for an index out
    // of range too.
    static const std::string none;
    if (index < ACHIEVEMENT_CONTENT_FIRST || index > ACHIEVEMENT_CONTENT_LAST) {
        return none;
    }
    // The index is used directly as the position in the table, so the order of the identifiers
    // must match the order of Achievement_Content.
    return kPlatformIdentifiers[static_cast<std::size_t>(index)];
}

// Writes the three parts in the order readSaved takes them: progress 250, completed and unclaimed
// becomes "250|1|0". A change to the order here needs the same change there, and would misread
// records already stored.
std::string AchievementController::savedText(const Achievement_State& state) {
    return std::to_string(state.progress) + "|" + (state.completed ? "1" : "0") + "|" +
           (state.claimed ? "1" : "0");
}

void AchievementController::_save(Achievement_Content index) const {
    // Uses the same key as loadContent reads. The index must already be in the map, or at throws.
    store().setStringForKey(SavedKeys::key(SavedKeys::kAchievement, static_cast<int>(index)),
                            savedText(_achievements.at(index)));
}
