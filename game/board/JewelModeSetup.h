// JewelModeSetup: how a board is set up for each mode of play, written once. The game scene,
// the makers' simulator and the tests all build their boards through it, so a board in a test
// is the board a player gets: the same feature switches, the same size, the same order of
// calls (switches, then the grid, then the start).
//
//     auto* board = JewelGame::create();
//     boardBox->addChild(board);                 // the scene places it first
//     if (!JewelModeSetup::build(*board)) { ... }   // mode and level from GameDefine
//     board->callbackAddScore = ...;             // slots are filled only after the start
//
// The mode and level always come from GameDefine: the board itself reads them (the mode's
// configuration file, the level's bonuses), so a caller cannot pass others by mistake.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/board/GameMode.h"

class JewelGame;

struct JewelBoardSize {
    int width = 0;
    int height = 0;
};

class JewelModeSetup {
  public:
    // The board's feature switches for `mode` (its setGameConfig calls): shuffles and the
    // end-of-game clearance in missions, clocks and shuffles in the time mode, butterflies and
    // shuffles in the special mode, nothing in classic.
    static void configure(JewelGame& board, GameMode mode);
    // The size of the random board of `mode`: 8 x 8, or 8 x 10 in the special mode. A mission's
    // size comes from its map: {0, 0}.
    static JewelBoardSize sizeOf(GameMode mode);
    // "map/map%d.txt": the map of mission `level`.
    static std::string missionMap(int level);
    // What keeps mission `level` from being played on this board (none when it can be): its
    // map checked as read, before any board is built.
    static std::vector<std::string> missionFindings(int level);

    // The whole set-up as the game scene runs it, for GameDefine's mode and level: configure,
    // then createWithMap(missionMap(level)) in a mission or createMatrix(sizeOf(mode)), then
    // startGame. False when the board has no cells (a map it cannot read or refuses as too
    // large); the board is then empty and reports nothing.
    static bool build(JewelGame& board);
    // The same for GameDefine's mode, but always from the map at `path` (the simulator and the
    // tests): `beforeStart` runs between building the grid and starting the board, where a
    // layout puts its pieces.
    static bool buildWithMap(JewelGame& board, const std::string& path,
                             const std::function<void(JewelGame&)>& beforeStart = {});
};
