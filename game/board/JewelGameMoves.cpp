// What moves are left: the move search, the hint that shows one of them, and the shuffle when
// none is left.
#include <algorithm>

#include "engine/base/Random.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"

namespace {
// Left, right, up, down: the order the search tries the neighbours in.
constexpr int kDirections[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
constexpr float kShuffleFlight = 0.6f;
constexpr float kShuffleStagger = 0.05f;
}  // namespace

JewelGroups JewelGame::_findListItemsCanSwap() {
    JewelGroups moves;
    _searchMoves([&moves](const JewelSwap&, JewelList line) { moves.push_back(std::move(line)); });
    return moves;
}

std::vector<JewelSwap> JewelGame::findSwaps() {
    std::vector<JewelSwap> swaps;
    _searchMoves([&swaps](const JewelSwap& swap, const JewelList&) { swaps.push_back(swap); });
    return swaps;
}

void JewelGame::_searchMoves(
    const std::function<void(const JewelSwap& swap, JewelList line)>& found) const {
    JewelSnapshot grid = getStructMatrix();
    const JewelMatcher matcher = _matcher();
    // Only cells free in the level's starting layout take part, even after their overlay went.
    const auto startsFree = [this](int x, int y) {
        return _matrixBreakValue.get(x, y) == 0 && _matrixDrop.get(x, y) == 0;
    };
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            for (const auto& d : kDirections) {
                const Jewel_Main_Struct a = grid.get(x, y);
                const Jewel_Main_Struct b = grid.get(x + d[0], y + d[1]);
                if (!_isCheckCanMove(a, b) || !startsFree(a.x, a.y) || !startsFree(b.x, b.y)) {
                    continue;
                }
                // Try the swap on the snapshot itself and put it back afterwards. The line
                // grows into an L or T on the swapped board, where the moving piece already
                // stands in it: grown on the board as it is, it would take in pieces the swap
                // moves away.
                Jewel_Main_Struct movedA = a;
                movedA.x = b.x;
                movedA.y = b.y;
                Jewel_Main_Struct movedB = b;
                movedB.x = a.x;
                movedB.y = a.y;
                grid.set(b.x, b.y, movedA);
                grid.set(a.x, a.y, movedB);
                JewelList move = matcher.crossOf(grid, movedA);
                if (move.size() >= 3) {
                    move = matcher.findPerfectPriority(grid, move);
                }
                grid.set(a.x, a.y, a);
                grid.set(b.x, b.y, b);
                if (move.size() < 3) {
                    continue;
                }
                // Show the moving piece where it stands now.
                const bool touchesA = std::find(move.begin(), move.end(), a) != move.end();
                for (Jewel_Main_Struct& record : move) {
                    if (!touchesA && record == b) {
                        record = a;
                    } else if (touchesA && record == a) {
                        record = b;
                    }
                }
                found(JewelSwap{a, b}, std::move(move));
            }
        }
    }
    // A colour special fires with any neighbour its swap takes: both pieces within the
    // player's reach, neither frozen nor a scient.
    const auto firesWith = [this](const Jewel_Main_Struct& cell) {
        return _matrixItem.get(cell.x, cell.y) && _matrixDrop.get(cell.x, cell.y) == 0 &&
               _isCanTouch(cell) && _isCanSwapSpecial(cell);
    };
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            const JewelItem* item = _matrixItem.get(x, y);
            if (!item || item->getDestroyType() != DESTROY_COLOR || !firesWith(grid.get(x, y))) {
                continue;
            }
            for (const auto& d : kDirections) {
                const Jewel_Main_Struct neighbour = grid.get(x + d[0], y + d[1]);
                if (_isCheckCanMove(grid.get(x, y), neighbour) && firesWith(neighbour)) {
                    found(JewelSwap{grid.get(x, y), neighbour}, {grid.get(x, y)});
                    break;
                }
            }
        }
    }
}

void JewelGame::_enableHint(bool show) {
    if (!show) {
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
    const auto takeRandom = [&candidates] {
        const auto at = engine::random(0, static_cast<int>(candidates.size()) - 1);
        const Jewel_Main_Struct taken = candidates[static_cast<std::size_t>(at)];
        candidates.erase(candidates.begin() + at);
        return taken;
    };
    playSound("sound/snd_map_swap.mp3", 0);
    // One piece floats while the others move, one by one, into the hole each leaves behind.
    const Jewel_Main_Struct floatingCell = takeRandom();
    JewelItem* floating = _matrixItem.get(floatingCell.x, floatingCell.y);
    Jewel_Main_Struct hole = floatingCell;
    int count = 0;
    const auto flyIntoHole = [&](JewelItem* item, const Jewel_Main_Struct& from) {
        item->flyTo(hole, _getPositionByStruct(hole), static_cast<float>(count) * kShuffleStagger,
                    kShuffleFlight, count + 60, _height - hole.y);
        _matrixItem.set(hole.x, hole.y, item);
        hole = from;
    };
    while (candidates.size() > 1) {
        const Jewel_Main_Struct from = takeRandom();
        flyIntoHole(_matrixItem.get(from.x, from.y), from);
        ++count;
    }
    if (candidates.size() == 1) {
        flyIntoHole(floating, floatingCell);
    }
    const float duration = static_cast<float>(count) * kShuffleStagger + kShuffleFlight;
    _call(callbackEnableShuffle, 1, 0.0f);
    __delayAction(kTagCascade, duration, [this] { _destroyAndMergeItemInMatrix(); });
    _call(callbackEnableShuffle, 2, duration);
    return true;
}
