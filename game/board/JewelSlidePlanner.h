// JewelSlidePlanner: where pieces fall and slide once a step's pieces are gone, worked out on
// plain data. Pieces first fall straight down into the gaps below them and new pieces come in
// at the top of each column; then a piece whose column is blocked below slides diagonally into
// the lower neighbouring column, a piece resting on a blocked cell slips down beside it, and a
// top-row piece that slips away lets a new piece in behind it. The planner plays these on its
// own copy of the board and lists the steps in the order the board must make them; the board
// only moves its pieces accordingly.
//
//     JewelSlideBoard floor = ...;                 // blockers, holes, overlays, pieces
//     for (const JewelSlideStep& step : JewelSlidePlanner::falls(floor)) { ... }
#pragma once

#include <vector>

#include "game/board/JewelGrid.h"

// The board as the slides see it. Cells outside read as empty.
struct JewelSlideBoard {
    enum Piece : int { kNone = 0, kFree = 1, kIced = 2 };

    int width = 0;
    int height = 0;
    JewelGrid<int> blocked;  // non-zero: a locked or stone cell nothing passes
    JewelGrid<int> floor;    // non-zero: the cell can hold a piece (0 is a hole)
    JewelGrid<int> overlay;  // non-zero: an overlay holds the piece in this cell
    JewelGrid<int> pieces;   // Piece; ice travels with its piece, an overlay stays with its cell

    JewelSlideBoard(int w, int h)
        : width(w), height(h), blocked(w, h), floor(w, h), overlay(w, h), pieces(w, h) {}
};

struct JewelSlideStep {
    enum class Kind { Fall, Slide, Refill };
    Kind kind = Kind::Slide;
    int fromX = 0, fromY = 0;  // the piece that moves; unused by a refill
    int toX = 0, toY = 0;      // where the piece ends, or where the new piece comes in
    // A refill's start, in cells above the board's top edge: a column's new pieces fall in one
    // cell apart.
    int above = 0;

    bool operator==(const JewelSlideStep&) const = default;
};

class JewelSlidePlanner {
  public:
    // The straight falls, each column bottom up: a piece drops by the number of empty cells
    // below it down to the nearest blocked cell, and a blocked cell's piece stays put. Then, in
    // column order, the new pieces for the empty cells left above each column's highest blocked
    // cell, lowest first.
    static std::vector<JewelSlideStep> falls(JewelSlideBoard board);
    // The diagonal slides and the slips beside blocked cells of one settling pass, row by row
    // from the bottom, with the new pieces the slips let in at the top.
    static std::vector<JewelSlideStep> crossOver(JewelSlideBoard board);
    // Empty cells nothing can fall into any more take a free piece from diagonally above, the
    // lowest cells first (left neighbour before right).
    static std::vector<JewelSlideStep> intoStranded(JewelSlideBoard board);

  private:
    static bool _slide(JewelSlideBoard& board, std::vector<JewelSlideStep>& steps, int fromX,
                       int fromY, int toX, int toY);
};
