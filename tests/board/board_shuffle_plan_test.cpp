// The shuffle's plan on plain cells, without a director, with the draws scripted.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/board/JewelShufflePlan.h"

namespace {

struct Flight {
    int from, to, order;  // cells by their column on a one-row board
    bool operator==(const Flight&) const = default;
};

void PrintTo(const Flight& f, std::ostream* out) {
    *out << f.from << " -> " << f.to << " at " << f.order;
}

std::vector<Flight> planOf(int cells, std::vector<int> draws) {
    JewelList list;
    for (int x = 0; x < cells; ++x) {
        list.push_back(Jewel_Main_Struct{x, 0});
    }
    std::size_t next = 0;
    std::vector<Flight> flights;
    const auto draw = [&](int count) {
        const int at = draws.at(next++);
        EXPECT_LT(at, count);
        return at;
    };
    for (const JewelShuffleStep& step : JewelShufflePlan::of(list, draw)) {
        flights.push_back({step.from.x, step.to.x, step.order});
    }
    EXPECT_EQ(next, draws.size()) << "every draw is used, no more";
    return flights;
}

}  // namespace

TEST(JewelShufflePlan, EachDrawnPieceMovesIntoTheLastHoleAndTheFloatingOneLandsLast) {
    struct Case {
        const char* name;
        int cells;
        std::vector<int> draws;
        std::vector<Flight> flights;
    };
    const Case cases[] = {
        // 2 floats; 0 fills its cell, 3 fills 0's, and 2 lands in 3's. Cell 1, drawn last of
        // all, keeps its piece.
        {"four cells", 4, {2, 0, 1}, {{0, 2, 0}, {3, 0, 1}, {2, 3, 2}}},
        {"two cells: the floating piece lands where it was", 2, {1}, {{1, 1, 0}}},
        {"one cell", 1, {0}, {}},
        {"no cell", 0, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planOf(c.cells, c.draws), c.flights) << c.name;
    }
}
