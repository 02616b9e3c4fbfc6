// JewelMatcher: what matches on a snapshot of the board. It finds the runs of equal pieces
// through a cell (its cross), cuts a snapshot into the groups destroyed in one step, decides
// which special a group makes and where, and lists what a firing special reaches.
//
// It works on snapshots only, never on live pieces, so the board can ask "what if" questions
// (the hint, the move search) on a copy.
//
//     JewelMatcher matcher(8, 8);
//     JewelGrid<int> claimed(8, 8);
//     JewelGroups groups = matcher.findGroups(snapshot, claimed);
#pragma once

#include <functional>

#include "game/board/JewelTypes.h"

class JewelMatcher {
  public:
    // The priority level of the piece standing at a cell; the swapped pieces rank first.
    using PriorityOf = std::function<int(const Jewel_Main_Struct&)>;

    JewelMatcher(int width, int height) : _width(width), _height(height) {}

    // Appends the cross of `cell`: the cell, its horizontal run (left nearest first, then
    // right), its vertical run (down nearest first, then up). A run counts from two pieces on.
    void appendCross(const JewelSnapshot& grid, const Jewel_Main_Struct& cell,
                     JewelList& out) const;
    JewelList crossOf(const JewelSnapshot& grid, const Jewel_Main_Struct& cell) const;
    // The longest cross through any member of `line`, so a T found from its stem still comes
    // out whole.
    JewelList findPerfectPriority(const JewelSnapshot& grid, const JewelList& line) const;
    // The groups of one step, bottom row first; a claimed cell starts no group of its own.
    JewelGroups findGroups(const JewelSnapshot& grid, JewelGrid<int>& claimed) const;
    // The destroy type the group makes (0 for none) and, in `cell`, where the special stands.
    int destroyTypeOf(Jewel_Main_Struct& cell, const JewelList& group,
                      const PriorityOf& priority) const;
    // The cells a special of `destroyType` at `special` reaches. A colour special reaches every
    // piece of `colour`, in random order. Claimed cells are left out; listed cells are claimed.
    JewelTargets targetsOf(const JewelSnapshot& grid, const Jewel_Main_Struct& special,
                           int destroyType, int colour, JewelGrid<int>& claimed) const;

  private:
    bool joins(const JewelSnapshot& grid, int x, int y, int type) const;
    void addTarget(const JewelSnapshot& grid, int x, int y, JewelList& out,
                   JewelGrid<int>& claimed) const;

    int _width;
    int _height;
};
