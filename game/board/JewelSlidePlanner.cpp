/*
 * Plans how pieces move into empty cells, as lists of steps for falls, diagonal slides and
 * refills. Each public method takes the board by value and plays its steps on that copy as it
 * plans them, so a later step sees the cells earlier ones emptied or filled, and the steps only
 * make sense in list order. The diagonal moves of crossOver and intoStranded go through _slide,
 * which decides whether a move is possible; falls moves pieces straight down by itself.
 */
#include "game/board/JewelSlidePlanner.h"

#include <algorithm>
#include <cstddef>

// Moves one piece on the working board and records the step, or returns false with both untouched.
// Callers may therefore propose a move without checking it first: a target that is outside,
// blocked or taken is refused, and so is a source that is empty, under an overlay or not kFree.
bool JewelSlidePlanner::_slide(JewelSlideBoard& board, std::vector<JewelSlideStep>& steps,
                               int fromX, int fromY, int toX, int toY) {
    if (toY < 0 || !board.pieces.contains(toX, toY) || board.blocked.get(toX, toY) != 0 ||
        board.pieces.get(toX, toY) != JewelSlideBoard::kNone) {
        return false;
    }
    const int piece = board.pieces.get(fromX, fromY);
    if (piece != JewelSlideBoard::kFree || board.overlay.get(fromX, fromY) != 0) {
        return false;
    }
    board.pieces.erase(fromX, fromY);
    board.pieces.set(toX, toY, piece);
    steps.push_back({JewelSlideStep::Kind::Slide, fromX, fromY, toX, toY});
    return true;
}

std::vector<JewelSlideStep> JewelSlidePlanner::falls(JewelSlideBoard board) {
    std::vector<JewelSlideStep> steps;
    // The clamp keeps a negative width from turning into a huge unsigned size.
    std::vector<int> gaps(static_cast<std::size_t>(std::max(0, board.width)), 0);
    for (int x = 0; x < board.width; ++x) {
        int& gap = gaps[static_cast<std::size_t>(x)];
        for (int y = 0; y < board.height; ++y) {
            if (board.blocked.get(x, y) != 0) {
                // Nothing falls through a blocked cell.
                gap = 0;
            } else if (board.pieces.get(x, y) == JewelSlideBoard::kNone) {
                // Counts the empty cells since the last blocked one, which is how far the next
                // piece drops. A moved piece leaves the count alone, since it fills one gap and
                // opens another: with cells 0 and 2 empty, the piece at 1 falls to 0 and the piece
                // at 3 falls by two to 1.
                ++gap;
            } else if (gap > 0) {
                board.pieces.set(x, y - gap, board.pieces.get(x, y));
                board.pieces.erase(x, y);
                steps.push_back({JewelSlideStep::Kind::Fall, x, y, x, y - gap});
            }
        }
    }
    // What is left in gaps now counts the empty cells at the top of each column, above its highest
    // blocked cell. With height 4 and a gap of 2, rows 2 and 3 are refilled in orders 0 and 1.
    // Gaps under a blocked cell get no refill here.
    for (int x = 0; x < board.width; ++x) {
        const int gap = gaps[static_cast<std::size_t>(x)];
        for (int i = 0; i < gap; ++i) {
            const int y = board.height - gap + i;
            board.pieces.set(x, y, JewelSlideBoard::kFree);
            steps.push_back({JewelSlideStep::Kind::Refill, x, y, x, y, i});
        }
    }
    return steps;
}

std::vector<JewelSlideStep> JewelSlidePlanner::crossOver(JewelSlideBoard board) {
    std::vector<JewelSlideStep> steps;
    const int width = board.width;
    const int height = board.height;
    // Higher than any column's top, so the difference to a neighbour beyond the edge is negative
    // and no piece is sent off the board.
    const int outside = height + 1;
    const auto columns = static_cast<std::size_t>(std::max(0, width));
    const auto hasPiece = [&board](int x, int y) {
        return board.pieces.get(x, y) != JewelSlideBoard::kNone;
    };
    for (int r = 0; r < height; ++r) {
        // Each column's highest piece above row r (or the cell under its first open run), the
        // last open cell of that run and how many of the run's cells are empty.
        std::vector<int> top(columns, -1);
        // A column with no open cell from row r up keeps -1 here; as a target it gives targetY -1,
        // which _slide refuses.
        std::vector<int> last(columns, -1);
        std::vector<int> empties(columns, 0);
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(x);
            int y = r;
            while (y < height && board.blocked.get(x, y) != 0) {
                ++y;
            }
            if (y >= height) {
                continue;
            }
            const int first = y;
            int highestPiece = -1;
            for (; y < height && board.blocked.get(x, y) == 0; ++y) {
                if (hasPiece(x, y)) {
                    highestPiece = y;
                } else {
                    ++empties[i];
                }
                last[i] = y;
            }
            top[i] = highestPiece >= 0 ? highestPiece : first - 1;
        }
        std::vector<int> order(columns);
        for (std::size_t i = 0; i < columns; ++i) {
            order[i] = static_cast<int>(i);
        }
        // The tallest columns give first.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return top[static_cast<std::size_t>(a)] > top[static_cast<std::size_t>(b)];
        });
        // These heights date from before the row's slides and are not updated by them; _slide
        // checks the current board, so a choice that no longer fits does nothing.
        const auto topOf = [&](int x) {
            return x < 0 || x >= width ? outside : top[static_cast<std::size_t>(x)];
        };
        const auto emptiesOf = [&](int x) {
            return x < 0 || x >= width ? 0 : empties[static_cast<std::size_t>(x)];
        };
        for (int x : order) {
            const int here = topOf(x);
            const int dl = here - topOf(x - 1);
            const int dr = here - topOf(x + 1);
            int direction = 0;
            // A column gives only to a neighbour at least two lower. When both are, a side without
            // empty cells is passed over, otherwise the lower side wins and a tie goes right: here
            // 5, left 1 and right 3 give dl 4 and dr 2, so left.
            if (dl > 1 && dr > 1) {
                if (emptiesOf(x - 1) == 0) {
                    direction = 1;
                } else if (emptiesOf(x + 1) > 0) {
                    direction = dr < dl ? -1 : 1;
                } else {
                    direction = -1;
                }
            } else if (dl > 1) {
                direction = -1;
            } else if (dr > 1) {
                direction = 1;
            }
            if (direction == 0) {
                continue;
            }
            const int targetX = x + direction;
            int targetY = here - 1;
            int sourceY = here;
            const int targetLast = last[static_cast<std::size_t>(targetX)];
            // The neighbour's open run may end below the usual landing cell, so the slide moves
            // down to the run's last cell. With here 5 and targetLast 2, the piece at row 3 goes
            // to row 2 instead of 5 to 4.
            if (targetLast < targetY) {
                targetY = targetLast;
                sourceY = targetY + 1;
            }
            _slide(board, steps, x, sourceY, targetX, targetY);
        }
        // Pieces resting on a blocked cell slip down beside it.
        struct Slip {
            int x, y, toX;
        };
        // Slips are gathered before any of them is played, left side preferred. Two may aim at the
        // same cell; the first takes it and _slide refuses the second.
        std::vector<Slip> slips;
        for (int x = 0; x < width; ++x) {
            for (int k = r; k < height; ++k) {
                if (board.blocked.get(x, k) == 0 || !hasPiece(x, k + 1)) {
                    continue;
                }
                const auto openAndEmpty = [&](int cx) {
                    return board.pieces.contains(cx, k) && board.blocked.get(cx, k) == 0 &&
                           !hasPiece(cx, k);
                };
                if (openAndEmpty(x - 1)) {
                    slips.push_back({x, k + 1, x - 1});
                } else if (openAndEmpty(x + 1)) {
                    slips.push_back({x, k + 1, x + 1});
                }
            }
        }
        for (const Slip& slip : slips) {
            // Has to be read before the slide, which empties the cell. A top-row cell has nothing
            // above it to drop in, so it is refilled at once, and only when its free piece really
            // left.
            const bool free = board.pieces.get(slip.x, slip.y) == JewelSlideBoard::kFree &&
                              board.overlay.get(slip.x, slip.y) == 0;
            _slide(board, steps, slip.x, slip.y, slip.toX, slip.y - 1);
            if (free && slip.y == height - 1 && !hasPiece(slip.x, slip.y)) {
                board.pieces.set(slip.x, slip.y, JewelSlideBoard::kFree);
                steps.push_back({JewelSlideStep::Kind::Refill, slip.x, slip.y, slip.x, slip.y});
            }
        }
    }
    return steps;
}

// Fills empty cells that have a floor from the row above, upper left first and upper right only if
// that was refused. Going bottom up lets a hole opened in row y + 1 be looked at when the loop
// gets there, so one call can pass a gap upwards. The top row is left out, having no row above it.
std::vector<JewelSlideStep> JewelSlidePlanner::intoStranded(JewelSlideBoard board) {
    std::vector<JewelSlideStep> steps;
    for (int y = 0; y + 1 < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            if (board.pieces.get(x, y) != JewelSlideBoard::kNone || board.blocked.get(x, y) != 0 ||
                board.floor.get(x, y) == 0) {
                continue;
            }
            if (!_slide(board, steps, x - 1, y + 1, x, y)) {
                _slide(board, steps, x + 1, y + 1, x, y);
            }
        }
    }
    return steps;
}
