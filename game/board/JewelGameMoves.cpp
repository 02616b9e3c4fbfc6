// What moves are left: the move search, the hint that shows one of them, and the shuffle when
// none is left.
#include <algorithm>
#include <utility>

#include "engine/base/Random.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelShufflePlan.h"

namespace {
// Works out which moves remain, marks one as a hint and shuffles the board. The searches take a
// fresh snapshot from _moveBoard and pass it to JewelMoveSearch, so nothing is cached between
// calls. Hints are kept as a property on the pieces themselves, which is how a later call finds
// and clears them. The shuffle changes the matrix at once, lets the pieces fly to their new cells
// and then queues the merge step.
constexpr float kShuffleFlight = 0.6f;
constexpr float kShuffleStagger = 0.05f;
}  // namespace

JewelMoveBoard JewelGame::_moveBoard() const {
    JewelMoveBoard board(_width, _height);
    board.pieces = getStructMatrix();
    const auto firesWith = [this](int x, int y) {
        const Jewel_Main_Struct cell{x, y};
        return _matrixItem.get(x, y) && _matrixDrop.get(x, y) == 0 && _isCanTouch(cell) &&
               _isCanSwapSpecial(cell);
    };
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            board.startsFree.set(
                x, y, _matrixBreakValue.get(x, y) == 0 && _matrixDrop.get(x, y) == 0 ? 1 : 0);
            const JewelItem* item = _matrixItem.get(x, y);
            if (!item || item->getDestroyType() != DESTROY_COLOR) {
                continue;
            }
            // The search asks only a colour special and its neighbours whether a swap fires.
            board.colourSpecial.set(x, y, 1);
            // For a special at x = 0 this also asks about x = -1, so the matrices must accept
            // cells outside the board in both get and set.
            for (const auto& [cx, cy] : {std::pair{x, y}, std::pair{x - 1, y}, std::pair{x + 1, y},
                                         std::pair{x, y - 1}, std::pair{x, y + 1}}) {
                board.firesWith.set(cx, cy, firesWith(cx, cy) ? 1 : 0);
            }
        }
    }
    return board;
}

std::vector<JewelMove> JewelGame::findMoves() const {
    return JewelMoveSearch::find(_moveBoard());
}

JewelGroups JewelGame::_findListItemsCanSwap() const {
    JewelGroups lines;
    // The lines are moved out of a temporary list, which spares a copy. They keep the search's
    // order, as findSwaps does.
    for (JewelMove& move : findMoves()) {
        lines.push_back(std::move(move.line));
    }
    return lines;
}

std::vector<JewelSwap> JewelGame::findSwaps() const {
    std::vector<JewelSwap> swaps;
    for (const JewelMove& move : findMoves()) {
        swaps.push_back(move.swap);
    }
    return swaps;
}

void JewelGame::_enableHint(bool show) {
    if (!show) {
        // Hiding does nothing while input is off, so a hint has to be cleared before
        // _enableTouch(false) is called.
        if (_canTouch) {
            for (JewelItem* item : _hintedItems()) {
                item->setProperties(PROPERTY_HINT, false);
            }
        }
        return;
    }
    showHintOf([](const JewelGroups& moves) {
        return static_cast<std::size_t>(engine::random(0, static_cast<int>(moves.size()) - 1));
    });
}

void JewelGame::showHintOf(const HintChooser& choose) {
    if (!_canTouch || !_hintedItems().empty()) {
        return;
    }
    const JewelGroups moves = _findListItemsCanSwap();
    if (moves.empty()) {
        return;
    }
    // A chooser's answer past the end is cut back to the last move: 9 with four moves becomes 3.
    // The empty list was ruled out above, so size() - 1 can't wrap round.
    const std::size_t at = std::min(choose(moves), moves.size() - 1);
    for (const Jewel_Main_Struct& record : moves[at]) {
        if (JewelItem* item = _matrixItem.get(record.x, record.y)) {
            item->setProperties(PROPERTY_HINT, true);
        }
    }
}

std::vector<JewelItem*> JewelGame::_hintedItems() const {
    std::vector<JewelItem*> marked;
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            JewelItem* item = _matrixItem.get(x, y);
            if (item && item->getProperties(PROPERTY_HINT)) {
                marked.push_back(item);
            }
        }
    }
    return marked;
}

// Moves just the plain touchable pieces; the rest keep their cells. Returns false, with nothing
// changed, when there are none.
bool JewelGame::_swapAllMap() {
    JewelList candidates;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const JewelItem* item = _matrixItem.get(x, y);
            if (item && item->getProperties(PROPERTY_PLAIN) &&
                _isCanTouch(Jewel_Main_Struct{x, y})) {
                candidates.push_back(Jewel_Main_Struct{x, y});
            }
        }
    }
    if (candidates.empty()) {
        return false;
    }
    playSound("sound/snd_map_swap.mp3", 0);
    const std::vector<JewelShuffleStep> plan = JewelShufflePlan::of(
        std::move(candidates), [](int count) { return engine::random(0, count - 1); });
    // Every piece is picked up before any lands: each lands where another has just left.
    std::vector<JewelItem*> flying;
    for (const JewelShuffleStep& step : plan) {
        flying.push_back(_matrixItem.get(step.from.x, step.from.y));
    }
    int staggers = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const JewelShuffleStep& step = plan[i];
        // The order adds both to the delay and to the layer in flight, so later pieces pass over
        // earlier ones. The last argument is the resting layer for the new row.
        flying[i]->flyTo(step.to, _getPositionByStruct(step.to),
                         static_cast<float>(step.order) * kShuffleStagger, kShuffleFlight,
                         step.order + 60, _height - step.to.y);
        _matrixItem.set(step.to.x, step.to.y, flying[i]);
        staggers = step.order;
    }
    // Relies on the plan's last step having the highest order. If that is 10, the last piece
    // leaves at 0.5 s and lands at 1.1 s, which is when the merge starts.
    const float duration = static_cast<float>(staggers) * kShuffleStagger + kShuffleFlight;
    _call(callbackEnableShuffle, 1, 0.0f);
    __delayAction(kTagCascade, duration, [this] { _destroyAndMergeItemInMatrix(); });
    _call(callbackEnableShuffle, 2, duration);
    return true;
}
