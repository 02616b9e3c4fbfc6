// BoardCursor: keyboard and game-controller play on the board. The arrow keys (the pad) move a
// cursor over the shown board; Space or Enter (A) picks the piece under it, and picking a
// neighbour of the picked piece swaps them, exactly as two taps do; H (X) asks for the hint and
// P (Start) pauses, or resumes from the pause dialog. Picks and the hint are taps through the
// board's and the button's own touch paths, so every rule of the game holds for them. The
// cursor shows from the first key on, as an outline on the board's top layer, and dies with
// the board.
//
//     BoardCursor cursor;   // listens to the keys while it lives
//     // ... Up, Up, Space, Right, Space: the piece two rows above the middle moves right
#pragma once

#include <optional>

#include "engine/base/RefPtr.h"
#include "engine/core/Event.h"
#include "game/board/JewelTypes.h"

namespace engine {
class EventListenerKeyboard;
class Node;
}  // namespace engine

class GameScene;
class JewelGame;

namespace tessaro::desktop {

class BoardCursor {
  public:
    static constexpr const char* kName = "keyboard_cursor";
    // The touch the cursor taps with, apart from the mouse's and the fingers'.
    static constexpr int kTouchId = 90;

    BoardCursor();
    ~BoardCursor();
    BoardCursor(const BoardCursor&) = delete;
    BoardCursor& operator=(const BoardCursor&) = delete;

    // What a key does on the shown game; false when it did nothing there.
    static bool onKey(engine::KeyCode key);
    // The cell under the cursor on the shown board, once the cursor is showing.
    static std::optional<Jewel_Main_Struct> cell();

  private:
    static engine::Node* _cursorOn(JewelGame& board, bool create);
    static void _moveTo(JewelGame& board, engine::Node& cursor, int x, int y);
    static void _pick(GameScene& game, JewelGame& board, const Jewel_Main_Struct& at);
    static void _pause(GameScene& game);

    engine::RefPtr<engine::EventListenerKeyboard> _listener;
};

}  // namespace tessaro::desktop
