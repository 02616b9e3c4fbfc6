/*
 * Finds matches by growing a cross of equal pieces around a cell, and builds the other match
 * questions on that. findGroups scans a snapshot, widens each cross it meets to the best one
 * through its members and claims the cells; destroyTypeOf then judges such a group by its shape
 * and size. targetsOf is separate: it lists what a firing special reaches. The matcher holds only
 * the board's size, so the claimed grid, passed in and changed by findGroups and targetsOf, is
 * what carries knowledge from one call to the next.
 */
#include "game/board/JewelMatcher.h"

#include <algorithm>

#include "engine/base/Random.h"

// Does no range check; the loops in appendCross test the bound first and rely on && to stop before
// this is called.
bool JewelMatcher::joins(const JewelSnapshot& grid, int x, int y, int type) const {
    const Jewel_Main_Struct& other = grid.get(x, y);
    return !other.isNull() && other.matchable && other.type == type;
}

// The colour compared is that of `cell`, not of the piece the grid has there, though the grid must
// have one. Starting from an empty list, the result has no cells, one cell, or at least three.
void JewelMatcher::appendCross(const JewelSnapshot& grid, const Jewel_Main_Struct& cell,
                               JewelList& out) const {
    if (cell.isNull() || grid.get(cell.x, cell.y).isNull()) {
        return;
    }
    JewelList across;
    for (int x = cell.x - 1; x >= 0 && joins(grid, x, cell.y, cell.type); --x) {
        across.push_back(grid.get(x, cell.y));
    }
    for (int x = cell.x + 1; x < _width && joins(grid, x, cell.y, cell.type); ++x) {
        across.push_back(grid.get(x, cell.y));
    }
    // Two neighbours plus the cell itself make a line of three. With one equal piece to the left
    // and one below, both runs are dropped and only the cell remains.
    if (across.size() < 2) {
        across.clear();
    }
    JewelList down;
    for (int y = cell.y - 1; y >= 0 && joins(grid, cell.x, y, cell.type); --y) {
        down.push_back(grid.get(cell.x, y));
    }
    for (int y = cell.y + 1; y < _height && joins(grid, cell.x, y, cell.type); ++y) {
        down.push_back(grid.get(cell.x, y));
    }
    if (down.size() < 2) {
        down.clear();
    }
    // The cell goes in first, and destroyTypeOf depends on it: the front of a cross is the point
    // where its arms meet.
    out.push_back(cell);
    out.insert(out.end(), across.begin(), across.end());
    out.insert(out.end(), down.begin(), down.end());
}

JewelList JewelMatcher::crossOf(const JewelSnapshot& grid, const Jewel_Main_Struct& cell) const {
    JewelList cross;
    appendCross(grid, cell, cross);
    return cross;
}

// For a T with its bar on (0,0) to (2,0) and its stem on (1,1) and (1,2), the cross of (0,0) has
// three cells, while that of (1,0) has all five and wins. Only a strictly longer cross replaces
// the best, so on a tie the line comes back as it was given.
JewelList JewelMatcher::findPerfectPriority(const JewelSnapshot& grid,
                                            const JewelList& line) const {
    JewelList best = line;
    for (const Jewel_Main_Struct& member : line) {
        JewelList cross = crossOf(grid, member);
        if (cross.size() > best.size()) {
            best = std::move(cross);
        }
    }
    return best;
}

JewelGroups JewelMatcher::findGroups(const JewelSnapshot& grid, JewelGrid<int>& claimed) const {
    JewelGroups groups;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            // Only the starting cell is tested. A cross grown from an unclaimed cell may still
            // take in cells claimed by an earlier group, so groups can share cells.
            if (claimed.get(x, y) != 0) {
                continue;
            }
            JewelList cross = crossOf(grid, grid.get(x, y));
            // A cross below three is an empty cell or a piece without a run.
            if (cross.size() < 3) {
                continue;
            }
            JewelList group = findPerfectPriority(grid, cross);
            // Claiming the whole group keeps its other cells from starting the same group again
            // later in the scan.
            for (const Jewel_Main_Struct& member : group) {
                claimed.set(member.x, member.y, 1);
            }
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

// `cell` is left untouched when the group is empty or yields no cross. Otherwise it is set even if
// the answer is DESTROY_NONE, as for a plain line of three.
int JewelMatcher::destroyTypeOf(Jewel_Main_Struct& cell, const JewelList& group,
                                const PriorityOf& priority) const {
    if (group.empty()) {
        return DESTROY_NONE;
    }
    // The group is laid out alone on a fresh snapshot, so equal pieces outside it cannot lengthen
    // a cross.
    JewelSnapshot members(_width, _height);
    for (const Jewel_Main_Struct& member : group) {
        members.set(member.x, member.y, member);
    }
    JewelList best;
    for (const Jewel_Main_Struct& member : group) {
        JewelList cross = crossOf(members, member);
        if (cross.size() > best.size()) {
            best = std::move(cross);
        }
    }
    if (best.empty()) {
        return DESTROY_NONE;
    }
    // The front of `best` is its centre, so a member in the same column proves a vertical arm and
    // one in the same row a horizontal arm.
    bool vertical = false;
    bool horizontal = false;
    for (const Jewel_Main_Struct& member : best) {
        vertical = vertical || (member.x == best.front().x && member.y != best.front().y);
        horizontal = horizontal || (member.y == best.front().y && member.x != best.front().x);
    }
    if (vertical && horizontal) {
        // An L, a T or a cross: the special stands where the arms meet.
        cell = best.front();
        // Decided before the size is looked at, so an L of five makes a cross special and not a
        // colour special.
        return DESTROY_CROSS;
    }
    // On a straight line the piece the player moved becomes the special.
    std::stable_sort(best.begin(), best.end(),
                     [&](const Jewel_Main_Struct& a, const Jewel_Main_Struct& b) {
                         // Highest level first. The sort is stable, so among equal levels the
                         // cross's own order stands and its centre comes first.
                         return priority(a) > priority(b);
                     });
    cell = best.front();
    // The size is taken from the whole group, not from the best cross found in it.
    const std::size_t n = group.size();
    if (n >= 5) {
        return DESTROY_COLOR;
    }
    if (n == 4) {
        // A line of four clears across it: a row of four makes a column clearer.
        return vertical ? DESTROY_ROW : DESTROY_COLUMN;
    }
    return DESTROY_NONE;
}

// Claiming and listing go together, so specials fired with the same claimed grid never list a cell
// twice.
void JewelMatcher::addTarget(const JewelSnapshot& grid, int x, int y, JewelList& out,
                             JewelGrid<int>& claimed) const {
    if (claimed.get(x, y) != 0) {
        return;
    }
    claimed.set(x, y, 1);
    // A copy, so filling in the position below leaves the snapshot unchanged.
    Jewel_Main_Struct target = grid.get(x, y);
    if (target.isNull()) {
        // Holes and empty cells are listed too; whoever fires skips them.
        target.x = x;
        target.y = y;
    }
    out.push_back(target);
}

// Entries 1 to 4 hold the left, right, up and down arms, and entry 5 the pieces of one colour. The
// special's own cell is neither listed nor claimed.
JewelTargets JewelMatcher::targetsOf(const JewelSnapshot& grid, const Jewel_Main_Struct& special,
                                     int destroyType, int colour, JewelGrid<int>& claimed) const {
    JewelTargets targets;
    const int sx = special.x;
    const int sy = special.y;
    if (destroyType == DESTROY_ROW || destroyType == DESTROY_CROSS) {
        // Each arm runs outwards, nearest cell first: on a board 5 wide, a row special at x = 2
        // lists 1, 0 on the left and 3, 4 on the right.
        JewelList& left = targets[1];
        for (int x = sx - 1; x >= 0; --x) {
            addTarget(grid, x, sy, left, claimed);
        }
        JewelList& right = targets[2];
        for (int x = sx + 1; x < _width; ++x) {
            addTarget(grid, x, sy, right, claimed);
        }
    }
    if (destroyType == DESTROY_COLUMN || destroyType == DESTROY_CROSS) {
        JewelList& down = targets[4];
        for (int y = sy - 1; y >= 0; --y) {
            addTarget(grid, sx, y, down, claimed);
        }
        JewelList& up = targets[3];
        for (int y = sy + 1; y < _height; ++y) {
            addTarget(grid, sx, y, up, claimed);
        }
    }
    if (destroyType == DESTROY_COLOR) {
        JewelList& same = targets[5];
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const Jewel_Main_Struct& piece = grid.get(x, y);
                // Unlike the arms, this list skips empty cells. It does not ask whether a piece is
                // matchable; the colour alone decides.
                if (piece.isNull() || piece.type != colour || (x == sx && y == sy) ||
                    claimed.get(x, y) != 0) {
                    continue;
                }
                claimed.set(x, y, 1);
                // Each piece goes in at a random place among those already listed, so the order
                // does not follow the scan.
                auto at = engine::random(0, static_cast<int>(same.size()));
                same.insert(same.begin() + at, piece);
            }
        }
    }
    return targets;
}
