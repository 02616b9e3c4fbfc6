// BotHands: how the tool's players see and touch the game's own board: its moves, a swap dragged
// through its touch handling, and the colour special a player sees it may swap.
//
//     if (const auto orb = tool::colourSpecialSwap(*board)) { tool::dragSwap(*board, *orb); }
#pragma once

#include <optional>
#include <vector>

#include "game/board/JewelGame.h"

namespace tool {

// The board's moves from one search: the swaps to drag and the lines they make, index for index.
struct BoardMoves {
    std::vector<JewelSwap> swaps;
    JewelGroups lines;
};
BoardMoves boardMoves(const JewelGame& board);

// Down on the swap's first piece, over its neighbour, up there: as a finger drags.
void dragSwap(const JewelGame& board, const JewelSwap& swap);
// A colour special standing next to a coloured piece the player may swap it with (the move
// search lists lines only); nothing when there is none.
std::optional<JewelSwap> colourSpecialSwap(const JewelGame& board);

}  // namespace tool
