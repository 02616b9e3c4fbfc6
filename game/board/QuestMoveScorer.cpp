#include "game/board/QuestMoveScorer.h"

#include <algorithm>
#include <vector>

#include "game/board/JewelBackground.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelMatcher.h"

namespace {

constexpr int kScoreQuest = 10;

// What the move hands each quest code, before the caps.
using Tally = std::map<int, int>;

// The quest a piece counts towards when it goes, beside its colour's: a special set off or a
// collectable (0 for a plain piece).
int pieceQuest(const JewelItem& item) {
    if (item.isClock()) {
        return QUEST_CLOCK;
    }
    if (item.isBoomber()) {
        return QUEST_BOOMBER;
    }
    if (item.isButterfly()) {
        return QUEST_BUTTERFLY;
    }
    if (item.getInformation().type == JEWEL_SPECIAL) {
        return QUEST_SPECIAL_BASE + static_cast<int>(DESTROY_COLOR);
    }
    const int destroy = item.getDestroyType();
    return destroy > DESTROY_NONE ? QUEST_SPECIAL_BASE + destroy : 0;
}

// A scient comes down when a line under it goes: every cleared cell below one counts.
void countScients(const JewelGame& board, const JewelList& move, Tally& tally) {
    for (int x = 0; x < board.getWidth(); ++x) {
        for (int y = 0; y < board.getHeight(); ++y) {
            const JewelItem* item = board.getItem(x, y);
            if (!item || !item->isScient()) {
                continue;
            }
            const bool under = std::any_of(move.begin(), move.end(), [x, y](const auto& cell) {
                return cell.x == x && cell.y < y;
            });
            tally[QUEST_SCIENT] += under ? 1 : 0;
        }
    }
}

void countOne(const JewelGame& board, const Jewel_Main_Struct& record, Tally& tally) {
    const JewelItem* item = board.getItem(record.x, record.y);
    const int special = item ? pieceQuest(*item) : 0;
    if (special != 0) {
        ++tally[special];
    } else if (record.destroy > 0) {
        ++tally[QUEST_SPECIAL_BASE + record.destroy];
    }
    if (jewel::isColour(record.type) && (!item || item->getDestroyType() <= DESTROY_NONE)) {
        ++tally[record.type];
    }
    if (const JewelBackground* overlay = board.getBreak(record.x, record.y)) {
        if (const int code = JewelBackground::questCode(overlay->getValue()); code != 0) {
            ++tally[code];
        }
    }
}

int destroyTypeAt(const JewelGame& board, const Jewel_Main_Struct& record) {
    const JewelItem* item = board.getItem(record.x, record.y);
    return item ? item->getDestroyType() : record.destroy;
}

// A row, column or cross special in the line fires and clears its reach with it: that is most
// of what such a move is worth to an ice or cover quest. Only the first generation is counted;
// a colour special's reach is a draw the scorer may not make. Answers the cells reached.
int countReach(const JewelGame& board, const JewelList& move, Tally& tally) {
    const auto fires = [&board](const Jewel_Main_Struct& record) {
        const int destroy = destroyTypeAt(board, record);
        return destroy >= DESTROY_ROW && destroy <= DESTROY_CROSS;
    };
    if (std::none_of(move.begin(), move.end(), fires)) {
        return 0;
    }
    const JewelSnapshot grid = board.getStructMatrix();
    const JewelMatcher matcher(board.getWidth(), board.getHeight());
    JewelGrid<int> claimed(board.getWidth(), board.getHeight());
    for (const Jewel_Main_Struct& record : move) {
        claimed.set(record.x, record.y, 1);
    }
    int reachedCount = 0;
    for (const Jewel_Main_Struct& record : move) {
        if (!fires(record)) {
            continue;
        }
        for (const auto& [side, reached] :
             matcher.targetsOf(grid, record, destroyTypeAt(board, record), 0, claimed)) {
            for (const Jewel_Main_Struct& target : reached) {
                countOne(board, target, tally);
                ++reachedCount;
            }
        }
    }
    return reachedCount;
}

void countPieces(const JewelGame& board, const JewelList& move, Tally& tally) {
    for (const Jewel_Main_Struct& record : move) {
        countOne(board, record, tally);
    }
    const int cleared = static_cast<int>(move.size()) + countReach(board, move, tally);
    tally[kScoreQuest] += cleared * QuestMoveScorer::kPointsPerPiece;
    countScients(board, move, tally);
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
    // A line low on the board moves more pieces down, and they may line up again.
    result.low = -std::min_element(move.begin(), move.end(), [](const auto& a, const auto& b) {
                      return a.y < b.y;
                  })->y;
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
