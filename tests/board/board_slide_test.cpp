// The slide planner on plain boards, without a director: where pieces fall, slide and come in
// once a step's pieces are gone. Rows are written top first: '#' a blocked cell, ' ' a hole, '.' an
// empty cell, 'o' a free piece, 'i' an iced one, 'c' a piece held by an overlay.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/board/JewelSlidePlanner.h"

namespace {

using Kind = JewelSlideStep::Kind;

JewelSlideBoard boardOf(const std::vector<std::string>& rows) {
    const auto height = static_cast<int>(rows.size());
    const auto width = static_cast<int>(rows.front().size());
    JewelSlideBoard board(width, height);
    for (int y = 0; y < height; ++y) {
        const std::string& row = rows[static_cast<std::size_t>(height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            board.floor.set(x, y, c == ' ' ? 0 : 1);
            board.blocked.set(x, y, c == '#' ? 1 : 0);
            board.overlay.set(x, y, c == 'c' ? 1 : 0);
            board.pieces.set(x, y,
                             c == 'o' || c == 'c' ? JewelSlideBoard::kFree
                             : c == 'i'           ? JewelSlideBoard::kIced
                                                  : JewelSlideBoard::kNone);
        }
    }
    return board;
}

}  // namespace

void PrintTo(const JewelSlideStep& step, std::ostream* out) {
    const char* kind = step.kind == Kind::Fall    ? "fall "
                       : step.kind == Kind::Slide ? "slide "
                                                  : "refill ";
    *out << kind << step.fromX << "," << step.fromY << " -> " << step.toX << "," << step.toY
         << " from " << step.above << " above";
}

namespace {

JewelSlideStep slide(int fx, int fy, int tx, int ty) {
    return {Kind::Slide, fx, fy, tx, ty};
}
JewelSlideStep fall(int x, int fy, int ty) {
    return {Kind::Fall, x, fy, x, ty};
}
JewelSlideStep refill(int x, int y, int above = 0) {
    return {Kind::Refill, x, y, x, y, above};
}

}  // namespace

TEST(JewelSlidePlanner, PiecesFallIntoTheGapsAndNewOnesComeInAtTheTopOneCellApart) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<JewelSlideStep> steps;
    };
    const Case cases[] = {
        // Each piece drops by the gaps below it; the column's new pieces come in lowest first,
        // each one cell higher than the last, after every column has fallen.
        {"two gaps under two pieces",
         {"o.", "o.", ".o", ".o"},
         {fall(0, 2, 0), fall(0, 3, 1), refill(0, 2, 0), refill(0, 3, 1), refill(1, 2, 0),
          refill(1, 3, 1)}},
        // A stone stops the fall: the gap under it stays for the slides, the one above it
        // refills.
        {"a gap under a stone", {"o", ".", "#", "."}, {fall(0, 3, 2), refill(0, 3)}},
        // Ice travels with its piece.
        {"an iced piece falls", {"i", ".", "o"}, {fall(0, 2, 1), refill(0, 2)}},
        {"a settled column", {"o", "o"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JewelSlidePlanner::falls(boardOf(c.rows)), c.steps) << c.name;
    }
}

TEST(JewelSlidePlanner, SlidesPiecesPastBlockersAndLetsNewOnesInBehind) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<JewelSlideStep> steps;
    };
    const Case cases[] = {
        // The column under the stone cannot fill from above: the piece beside slides in.
        {"past a stone", {"o#o", "o.o", "ooo"}, {slide(0, 2, 1, 1)}},
        // A piece resting on a stone in the top row slips off, and a new one comes in behind.
        {"off a stone at the top", {"o.", "#.", "o."}, {slide(0, 2, 1, 1), refill(0, 2)}},
        // Ice and overlays hold their pieces where they are: the other side gives.
        {"held by ice", {"i#o", "o.o", "ooo"}, {slide(2, 2, 1, 1)}},
        {"held by an overlay", {"c#c", "...", "ooo"}, {}},
        {"a settled board", {"ooo", "ooo"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JewelSlidePlanner::crossOver(boardOf(c.rows)), c.steps) << c.name;
    }
}

TEST(JewelSlidePlanner, StrandedCellsTakeAFreePieceFromDiagonallyAboveLowestFirst) {
    // The cell under the stone can be reached only from the left or the right above it; the left
    // gives first, and a hole is never filled.
    EXPECT_EQ(JewelSlidePlanner::intoStranded(boardOf({"o#o", "o.o", "ooo"})),
              (std::vector<JewelSlideStep>{slide(0, 2, 1, 1)}));
    EXPECT_EQ(JewelSlidePlanner::intoStranded(boardOf({"i#o", "o.o", "ooo"})),
              (std::vector<JewelSlideStep>{slide(2, 2, 1, 1)}));
    EXPECT_TRUE(JewelSlidePlanner::intoStranded(boardOf({"o#o", "o o", "ooo"})).empty());
}
