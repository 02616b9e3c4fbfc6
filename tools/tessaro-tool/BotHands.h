// BotHands: how the tool's players touch the game's own board: a swap dragged through its touch
// handling, and the colour special a player sees it may swap.
//
//     if (const auto orb = tool::colourSpecialSwap(*board)) { tool::dragSwap(*board, *orb); }
#pragma once

#include <optional>

#include "game/board/JewelGame.h"

namespace tool {

// Down on the swap's first piece, over its neighbour, up there: as a finger drags.
void dragSwap(const JewelGame& board, const JewelSwap& swap);
// A colour special standing next to a coloured piece the player may swap it with (the move
// search lists lines only); nothing when there is none.
std::optional<JewelSwap> colourSpecialSwap(const JewelGame& board);

}  // namespace tool
