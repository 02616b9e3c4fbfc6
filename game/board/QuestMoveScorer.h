// QuestMoveScorer: how much one move helps a mission's open quests. A move (the records one
// swap destroys, as the move search lists them) counts what it destroys towards the quests:
// plain pieces of a quest's colour, the specials it sets off and what a row, column or cross
// special among them reaches, the clocks, boombers and butterflies it takes, the scients it
// brings down, the overlays it breaks, its points, and the special its line makes. Each quest
// counts at most what it still needs, as a share of that, so finishing a quest weighs as much as
// a whole quest; among moves that help equally the longer line, then the stronger special, then
// the line lower on the board win, and a tie left is broken by the caller's draw. The hint uses
// it, and so does the playtest's greedy player.
//
//     QuestMoveScorer scorer({{1, 12}, {32, 4}});   // 12 blue pieces, 4 ice overlays to go
//     JewelGroups moves = board._findListItemsCanSwap();
//     auto pick = [](int n) { return engine::lookRandom(0, n - 1); };
//     std::size_t at = scorer.best(board, moves, pick);   // drag board.findSwaps()[at]
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <map>

#include "game/board/JewelTypes.h"

class JewelGame;

class QuestMoveScorer {
  public:
    struct Score {
        // The sum over the open quests of the share of what each still needs.
        double quests = 0;
        int line = 0;
        int special = 0;
        int low = 0;  // minus the lowest row the move clears
        auto operator<=>(const Score&) const = default;
    };
    // Chooses one of `count` equally good moves, 0 .. count - 1.
    using Pick = std::function<int(int count)>;

    // The open quests, by code: what each still needs (quests at 0 are done and ignored).
    explicit QuestMoveScorer(std::map<int, int> openQuests);

    Score score(const JewelGame& board, const JewelList& move) const;
    // The index of the best move; 0 when there is none.
    std::size_t best(const JewelGame& board, const JewelGroups& moves, const Pick& pick) const;

    // The points a destroyed piece gives, for a score quest's share.
    static constexpr int kPointsPerPiece = 10;

  private:
    std::map<int, int> _open;
};
