// MissionProgress: where a mission stands, as plain values: the moves left, the quests with the
// count each still asks for, and the verdict with its stars. The game screen draws it and moves
// it on as the board reports; the playtest bot and the quest-aware hint read the same value, so
// a mission is counted one way only.
//
//     MissionProgress mission(board->getMapConfig());     // "turn_play", quests, "star_2/3"
//     mission.subQuest(QUEST_SCIENT, 1);                  // the board's quest report
//     mission.addPoints(120);                             // the points quest counts points
//     if (mission.useMove() == MissionProgress::AfterMove::LastMoveUsed) { ... }
//     if (mission.questsDone()) mission.decide(true);
//     int stars = mission.stars();
//
// A quest is done when its count is 0, and a done quest stays in the list. The moves left go
// below 0 when the board reports moves past the last (the end-of-game clearance does not).
#pragma once

#include <cstddef>
#include <map>
#include <vector>

struct MapConfig;

struct MissionQuest {
    int code = 0;  // what to clear: a colour, a special, a collectable, an overlay, the points
    int left = 0;  // still to do
};

class MissionProgress {
  public:
    static constexpr std::size_t kMostQuests = 4;
    // The quest that counts points instead of pieces.
    static constexpr int kPointsQuest = 10;

    enum class AfterMove {
        Play,          // moves left and quests open: play on
        LastMoveUsed,  // the specials left fire, then the board asks for the verdict
        QuestsDone,    // every quest done with moves to spare: the mission is won now
    };
    enum class Verdict { Open, Won, Lost };

    MissionProgress() = default;
    // The map's moves and star thresholds, and its quests: those whose code and count are both
    // set, the lowest codes first, at most four.
    explicit MissionProgress(const MapConfig& map);

    int movesLeft() const { return _movesLeft; }
    const std::vector<MissionQuest>& quests() const { return _quests; }
    // The quests still open, code to count (what a quest-aware player reads).
    std::map<int, int> openQuests() const;
    bool wants(int code) const;
    // Every quest's count is 0 (true for a mission without quests).
    bool questsDone() const;
    // Some quest's count is above 0.
    bool anyOpen() const;

    // The first quest with this code and a count above 0 loses `count`, never going below 0;
    // false when no quest changed.
    bool subQuest(int code, int count);
    bool addPoints(int points) { return subQuest(kPointsQuest, points); }
    // One settled player move.
    AfterMove useMove();

    // The board's last word after the last move's specials: won when no quest is open.
    bool wonAtTheEnd() const { return !anyOpen(); }
    void decide(bool won) { _verdict = won ? Verdict::Won : Verdict::Lost; }
    Verdict verdict() const { return _verdict; }
    // 1, 2 when the moves left reach "star_2", 3 when they reach "star_3" (each on its own).
    int stars() const;

  private:
    std::vector<MissionQuest> _quests;
    int _movesLeft = 0;
    int _star2 = 0;
    int _star3 = 0;
    Verdict _verdict = Verdict::Open;
};
