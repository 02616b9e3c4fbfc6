// The move search on plain boards, without a director. Rows are written top first, one
// character a cell: a digit a piece of that colour, '8' a colour special, '.' no piece; a cell
// marked in `fixed` was not free in the level's starting layout, one marked in `frozen` does
// not fire with a colour special.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/board/JewelMoveSearch.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

struct Sketch {
    std::vector<std::string> rows;
    std::vector<std::string> fixed = {};   // 'x': not free at the start
    std::vector<std::string> frozen = {};  // 'x': a colour special's swap here does not fire
};

bool marked(const std::vector<std::string>& rows, std::size_t r, std::size_t x) {
    return r < rows.size() && x < rows[r].size() && rows[r][x] == 'x';
}

JewelMoveBoard boardOf(const Sketch& sketch) {
    const auto height = static_cast<int>(sketch.rows.size());
    const auto width = static_cast<int>(sketch.rows.front().size());
    JewelMoveBoard board(width, height);
    for (int y = 0; y < height; ++y) {
        const auto r = static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(x);
            const char c = sketch.rows[r][i];
            board.startsFree.set(x, y, marked(sketch.fixed, r, i) ? 0 : 1);
            if (c == '.') {
                continue;
            }
            const int type = c - '0';
            board.pieces.set(x, y, Jewel_Main_Struct{x, y, type, 0, type != JEWEL_SPECIAL});
            board.colourSpecial.set(x, y, type == JEWEL_SPECIAL ? 1 : 0);
            board.firesWith.set(x, y, marked(sketch.frozen, r, i) ? 0 : 1);
        }
    }
    return board;
}

struct Found {
    std::pair<int, int> from, to;
    Cells line;
    bool operator==(const Found&) const = default;
};

void PrintTo(const Found& found, std::ostream* out) {
    *out << found.from.first << "," << found.from.second << " <-> " << found.to.first << ","
         << found.to.second << " lines up";
    for (const auto& [x, y] : found.line) {
        *out << " " << x << "," << y;
    }
}

std::vector<Found> search(const Sketch& sketch) {
    std::vector<Found> found;
    for (const JewelMove& move : JewelMoveSearch::find(boardOf(sketch))) {
        Found f{{move.swap.from.x, move.swap.from.y}, {move.swap.to.x, move.swap.to.y}, {}};
        for (const Jewel_Main_Struct& record : move.line) {
            f.line.insert({record.x, record.y});
        }
        found.push_back(f);
    }
    return found;
}

}  // namespace

TEST(JewelMoveSearch, FindsTheSwapsThatLineUpAndTheColourSpecialsThatFire) {
    struct Case {
        const char* name;
        Sketch sketch;
        std::vector<Found> moves;
    };
    const Case cases[] = {
        // The line shows the moving piece where it stands before the swap.
        {"a line of three", {{"1211"}}, {{{0, 0}, {1, 0}, {{0, 0}, {2, 0}, {3, 0}}}}},
        {"a settled board", {{"123", "231"}}, {}},
        // Once covered, always out of the line moves, even after the cover went.
        {"a cell covered at the start", {{"1211"}, {".x.."}}, {}},
        // A colour special swaps with its first neighbour it fires with: left is frozen.
        {"a colour special", {{"182"}, {}, {"x.."}}, {{{1, 0}, {2, 0}, {{1, 0}}}}},
        {"a frozen colour special", {{"182"}, {}, {".x."}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search(c.sketch), c.moves) << c.name;
    }
}
