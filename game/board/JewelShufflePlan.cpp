/*
 * Chains drawn cells into moves, each into the cell the one before it left: with A, B and C drawn
 * out of four, the steps are B to A, C to B and A to C, and the fourth cell stays.
 */
#include "game/board/JewelShufflePlan.h"

#include <cstddef>

std::vector<JewelShuffleStep> JewelShufflePlan::of(JewelList cells, const Draw& draw) {
    std::vector<JewelShuffleStep> steps;
    if (cells.empty()) {
        return steps;
    }
    const auto take = [&cells, &draw] {
        const auto at = static_cast<std::ptrdiff_t>(draw(static_cast<int>(cells.size())));
        const Jewel_Main_Struct taken = cells[static_cast<std::size_t>(at)];
        cells.erase(cells.begin() + at);
        return taken;
    };
    const Jewel_Main_Struct floating = take();
    Jewel_Main_Struct hole = floating;
    int order = 0;
    while (cells.size() > 1) {
        const Jewel_Main_Struct from = take();
        steps.push_back({from, hole, order++});
        hole = from;
    }
    // With two cells the only step sends the floating piece back to its own cell; a single cell
    // gives no step.
    if (cells.size() == 1) {
        steps.push_back({floating, hole, order});
    }
    return steps;
}
