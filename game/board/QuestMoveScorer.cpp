#include "game/board/QuestMoveScorer.h"

#include <algorithm>
#include <vector>

#include "game/board/JewelBackground.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelMatcher.h"

namespace {

constexpr int kScoreQuest = 10;

// What the move hands each quest code, before the caps.
using Tally = std::map<int, int>;

void countPieces(const JewelGame& board, const JewelList& move, Tally& tally) {
    for (const Jewel_Main_Struct& record : move) {
        if (record.destroy > 0) {
            ++tally[QUEST_SPECIAL_BASE + record.destroy];
        } else if (record.type >= JEWEL_BLUE && record.type <= JEWEL_YELLOW) {
            ++tally[record.type];
        }
        if (const JewelBackground* overlay = board.getBreak(record.x, record.y)) {
            if (const int code = JewelBackground::questCode(overlay->getValue()); code != 0) {
                ++tally[code];
            }
        }
    }
    tally[kScoreQuest] += static_cast<int>(move.size()) * QuestMoveScorer::kPointsPerPiece;
}

// The special the line makes, by the board's own rule (0 for none).
int specialMade(const JewelGame& board, const JewelList& move) {
    if (move.size() < 4) {
        return 0;
    }
    const JewelMatcher matcher(board.getWidth(), board.getHeight());
    Jewel_Main_Struct at = move.front();
    return matcher.destroyTypeOf(at, move, [](const Jewel_Main_Struct&) { return 0; });
}

}  // namespace

QuestMoveScorer::QuestMoveScorer(std::map<int, int> openQuests) : _open(std::move(openQuests)) {
    std::erase_if(_open, [](const auto& quest) { return quest.second <= 0; });
}

QuestMoveScorer::Score QuestMoveScorer::score(const JewelGame& board, const JewelList& move) const {
    Score result;
    result.line = static_cast<int>(move.size());
    result.special = specialMade(board, move);
    Tally tally;
    countPieces(board, move, tally);
    if (result.special > 0) {
        ++tally[QUEST_SPECIAL_BASE + result.special];
    }
    for (const auto& [code, needed] : _open) {
        const auto given = tally.find(code);
        if (given != tally.end()) {
            result.quests += static_cast<double>(std::min(given->second, needed)) / needed;
        }
    }
    return result;
}

std::size_t QuestMoveScorer::best(const JewelGame& board, const JewelGroups& moves,
                                  const Pick& pick) const {
    std::vector<std::size_t> bests;
    Score top;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Score s = score(board, moves[i]);
        if (bests.empty() || s > top) {
            top = s;
            bests.assign(1, i);
        } else if (s == top) {
            bests.push_back(i);
        }
    }
    if (bests.size() <= 1) {
        return bests.empty() ? 0 : bests.front();
    }
    const int chosen =
        std::clamp(pick(static_cast<int>(bests.size())), 0, static_cast<int>(bests.size()) - 1);
    return bests[static_cast<std::size_t>(chosen)];
}
