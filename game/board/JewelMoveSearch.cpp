#include "game/board/JewelMoveSearch.h"

#include <algorithm>
#include <cstdlib>

#include "game/board/JewelMatcher.h"

namespace {
// Left, right, up, down: the order the search tries the neighbours in.
constexpr int kDirections[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

bool areNeighbours(const JewelSnapshot& pieces, const Jewel_Main_Struct& a,
                   const Jewel_Main_Struct& b) {
    if (a.isNull() || b.isNull() || !pieces.contains(a.x, a.y) || !pieces.contains(b.x, b.y)) {
        return false;
    }
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}
}  // namespace

std::vector<JewelMove> JewelMoveSearch::find(JewelMoveBoard board) {
    std::vector<JewelMove> moves;
    // The swaps are tried on the board's own copy of the snapshot.
    JewelSnapshot& grid = board.pieces;
    const int width = grid.width();
    const int height = grid.height();
    const JewelMatcher matcher(width, height);
    const auto startsFree = [&board](const Jewel_Main_Struct& cell) {
        return board.startsFree.get(cell.x, cell.y) != 0;
    };
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            for (const auto& d : kDirections) {
                const Jewel_Main_Struct a = grid.get(x, y);
                const Jewel_Main_Struct b = grid.get(x + d[0], y + d[1]);
                if (!areNeighbours(grid, a, b) || !startsFree(a) || !startsFree(b)) {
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
                JewelList line = matcher.crossOf(grid, movedA);
                if (line.size() >= 3) {
                    line = matcher.findPerfectPriority(grid, line);
                }
                grid.set(a.x, a.y, a);
                grid.set(b.x, b.y, b);
                if (line.size() < 3) {
                    continue;
                }
                // Show the moving piece where it stands now.
                const bool touchesA = std::find(line.begin(), line.end(), a) != line.end();
                for (Jewel_Main_Struct& record : line) {
                    if (!touchesA && record == b) {
                        record = a;
                    } else if (touchesA && record == a) {
                        record = b;
                    }
                }
                moves.push_back({JewelSwap{a, b}, std::move(line)});
            }
        }
    }
    // A colour special fires with any neighbour its swap takes, both pieces within reach.
    const auto firesWith = [&board](const Jewel_Main_Struct& cell) {
        return board.firesWith.get(cell.x, cell.y) != 0;
    };
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Jewel_Main_Struct special = grid.get(x, y);
            if (board.colourSpecial.get(x, y) == 0 || !firesWith(special)) {
                continue;
            }
            for (const auto& d : kDirections) {
                const Jewel_Main_Struct neighbour = grid.get(x + d[0], y + d[1]);
                if (areNeighbours(grid, special, neighbour) && firesWith(neighbour)) {
                    moves.push_back({JewelSwap{special, neighbour}, {special}});
                    break;
                }
            }
        }
    }
    return moves;
}
