// JewelShufflePlan: where a shuffle sends each piece, decided on plain data. One piece floats
// while the others, drawn one by one, move into the hole each leaves behind; the floating piece
// takes the last hole. The board flies its pieces accordingly, one after another.
//
//     const auto draw = [](int count) { return engine::random(0, count - 1); };
//     for (const JewelShuffleStep& step : JewelShufflePlan::of(cells, draw)) { ... }
#pragma once

#include <functional>
#include <vector>

#include "game/board/JewelTypes.h"

struct JewelShuffleStep {
    Jewel_Main_Struct from;
    Jewel_Main_Struct to;
    int order = 0;  // when it leaves, counted in staggers from the shuffle's start
};

class JewelShufflePlan {
  public:
    // An index below `count`: which of the cells still to move goes next.
    using Draw = std::function<int(int count)>;

    // The steps for the cells that take part, in the order they fly; the floating piece comes
    // last. The cell drawn last of all keeps its piece.
    static std::vector<JewelShuffleStep> of(JewelList cells, const Draw& draw);
};
