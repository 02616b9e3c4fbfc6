/*
 * Counts a mission down from its map's settings: reported clearances lower the quest counts, each
 * settled move lowers the moves left, and the answer tells the caller how play goes on. A move's
 * clearances must be reported before useMove, which judges the quests as they stand.
 */
#include "game/board/MissionProgress.h"

#include <algorithm>

#include "game/level/MapConfig.h"

MissionProgress::MissionProgress(const MapConfig& map)
    : _movesLeft(map.getSetting("turn_play")),
      _star2(map.getSetting("star_2")),
      _star3(map.getSetting("star_3")) {
    for (const auto& [code, count] : map._mapQuest) {
        // Entries with a zero code or count take none of the four places.
        if (code != 0 && count != 0 && _quests.size() < kMostQuests) {
            _quests.push_back(MissionQuest{code, count});
        }
    }
}

std::map<int, int> MissionProgress::openQuests() const {
    std::map<int, int> open;
    for (const MissionQuest& quest : _quests) {
        if (quest.left > 0) {
            open[quest.code] = quest.left;
        }
    }
    return open;
}

bool MissionProgress::wants(int code) const {
    return std::any_of(_quests.begin(), _quests.end(), [code](const MissionQuest& quest) {
        return quest.code == code && quest.left > 0;
    });
}

bool MissionProgress::questsDone() const {
    return std::all_of(_quests.begin(), _quests.end(),
                       [](const MissionQuest& quest) { return quest.left == 0; });
}

bool MissionProgress::anyOpen() const {
    return std::any_of(_quests.begin(), _quests.end(),
                       [](const MissionQuest& quest) { return quest.left > 0; });
}

bool MissionProgress::subQuest(int code, int count) {
    for (MissionQuest& quest : _quests) {
        if (quest.code == code && quest.left > 0) {
            // With 5 left, a report of 8 leaves 0 and answers true; later reports pass this quest
            // over.
            quest.left = std::max(0, quest.left - count);
            return true;
        }
    }
    return false;
}

MissionProgress::AfterMove MissionProgress::useMove() {
    --_movesLeft;
    // Tested before the quests, so a last move that also finishes them answers LastMoveUsed; one
    // more move gives -1 and Play.
    if (_movesLeft == 0) {
        return AfterMove::LastMoveUsed;
    }
    // Quests finished in a cascade end the mission only here, once the move has settled.
    return _movesLeft > 0 && questsDone() ? AfterMove::QuestsDone : AfterMove::Play;
}

int MissionProgress::stars() const {
    int stars = 1;
    if (_movesLeft >= _star2) {
        stars = 2;
    }
    if (_movesLeft >= _star3) {
        stars = 3;
    }
    return stars;
}
