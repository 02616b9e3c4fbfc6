// ShownGame: the game screen the root scene shows now, for the desktop program's script
// commands and its keyboard play, and whether a finger on its board would make a move.
//
//     if (GameScene* game = shownGame(); game && takesMoves(*game)) { ... }
#pragma once

class GameScene;

namespace tessaro::desktop {

// The game screen on show once its change has finished; null on any other screen.
GameScene* shownGame();
// The game is in play, no dialog covers it and no move is running.
bool takesMoves(const GameScene& game);

}  // namespace tessaro::desktop
