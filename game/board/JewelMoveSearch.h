// JewelMoveSearch: the moves a player has, worked out on plain data. A move is a swap of two
// neighbours that lines up three or more, or a colour special swapped with a neighbour it
// fires with. The search reads a snapshot of the board and what the player may move, so the
// hint, the shuffle's "no move left" and the bots ask the same question without live pieces.
//
//     JewelMoveBoard board = ...;                  // snapshot, free cells, colour specials
//     for (const JewelMove& move : JewelMoveSearch::find(board)) { ... move.swap, move.line }
#pragma once

#include <vector>

#include "game/board/JewelGrid.h"
#include "game/board/JewelTypes.h"

// One move the search found: the piece to drag and the neighbour it changes places with.
struct JewelSwap {
    Jewel_Main_Struct from;
    Jewel_Main_Struct to;
};

struct JewelMove {
    JewelSwap swap;
    // The pieces the swap lines up, the moving one shown where it stands now; a colour special's
    // move lists the special alone.
    JewelList line;
};

// The board as the move search sees it. Cells outside read as empty.
struct JewelMoveBoard {
    JewelSnapshot pieces;
    // Non-zero: the cell had neither an overlay nor a hole in the level's starting layout. Only
    // such cells take part in a line move, even after their overlay went.
    JewelGrid<int> startsFree;
    // Non-zero: a colour special stands in the cell.
    JewelGrid<int> colourSpecial;
    // Non-zero: a colour special's swap with the piece here fires: the piece is within the
    // player's reach, neither frozen nor a scient. Read only at colour specials and their
    // neighbours.
    JewelGrid<int> firesWith;

    JewelMoveBoard(int w, int h)
        : pieces(w, h), startsFree(w, h), colourSpecial(w, h), firesWith(w, h) {}
};

class JewelMoveSearch {
  public:
    // Every move, cell by cell (columns left to right, each bottom up), each cell's neighbours
    // left, right, up, down; then each colour special with the first neighbour it fires with.
    static std::vector<JewelMove> find(JewelMoveBoard board);
};
