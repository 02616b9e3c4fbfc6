// ButtonFocus: the keyboard and the game controller on every screen and dialog. Where no board
// takes the keys (home, the menus, any dialog, a game's result), the arrow keys
// (the pad) move a focus between the buttons a finger could reach, to the nearest one that way,
// and Space or Enter (A) taps the one in focus, through the button's own touch path. The focus
// shows from the first key on, as an outline around the button.
//
//     ButtonFocus focus;   // listens to the keys while it lives
//     // ... Right, Enter on home: the button right of the first one is pressed
#pragma once

#include <optional>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/Event.h"

namespace engine {
class EventListenerKeyboard;
class Node;
}  // namespace engine

class WButtonSprite;

namespace tessaro::desktop {

class ButtonFocus {
  public:
    static constexpr const char* kName = "keyboard_focus";
    // The touch the focus taps with, apart from the mouse's, the fingers' and the board's.
    static constexpr int kTouchId = 91;

    ButtonFocus();
    ~ButtonFocus();
    ButtonFocus(const ButtonFocus&) = delete;
    ButtonFocus& operator=(const ButtonFocus&) = delete;

    // What a key does where no board takes it; false when it did nothing.
    bool onKey(engine::KeyCode key);
    // The button in focus now, if the focus shows and the button is still in reach.
    WButtonSprite* focused() const;

  private:
    void _show(WButtonSprite* button);
    void _hide();

    engine::RefPtr<engine::EventListenerKeyboard> _listener;
    engine::RefPtr<engine::Node> _outline;
    // Where the focused button stood: buttons come and go, their places stay comparable.
    std::optional<engine::Vec2> _at;
};

}  // namespace tessaro::desktop
