// JewelSlidePlanner: where pieces slide once the columns have fallen, worked out on plain data.
// A piece whose column is blocked below slides diagonally into the lower neighbouring column; a
// piece resting on a blocked cell slips down beside it, and a top-row piece that slips away
// lets a new piece in behind it. The planner plays these on its own copy of the board and lists
// the steps in the order the board must make them; the board moves its pieces accordingly.
//
//     JewelSlideBoard floor = ...;                 // blockers, holes, overlays, pieces
//     for (const JewelSlideStep& step : JewelSlidePlanner::crossOver(floor)) { ... }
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
    enum class Kind { Slide, Refill };
    Kind kind = Kind::Slide;
    int fromX = 0, fromY = 0;  // a slide's piece; unused by a refill
    int toX = 0, toY = 0;      // where the piece ends, or where the new piece comes in

    bool operator==(const JewelSlideStep&) const = default;
};

class JewelSlidePlanner {
  public:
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
