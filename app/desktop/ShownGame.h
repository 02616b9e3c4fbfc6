// ShownGame: the game screen the root scene shows now, for the desktop program's script
// commands and its keyboard play, and whether a finger on its board would make a move.
//
//     if (GameScene* game = shownGame(); game && takesMoves(*game)) { ... }
#pragma once

#include "engine/base/Vec2.h"
#include "game/board/JewelTypes.h"

class GameScene;
class JewelGame;

namespace tessaro::desktop {

// The game screen on show once its change has finished; null on any other screen.
GameScene* shownGame();
// The game is in play, no dialog covers it and no move is running.
bool takesMoves(const GameScene& game);
// The board has the keys: the game is not decided and no dialog covers it (a move may be
// running; a mission's quest intro takes a pick as its play button). Elsewhere the keys move
// between buttons.
bool boardTakesKeys(const GameScene& game);
// Where a finger touches a cell of the board, in design points.
engine::Vec2 cellPoint(const JewelGame& board, const Jewel_Main_Struct& cell);

}  // namespace tessaro::desktop
