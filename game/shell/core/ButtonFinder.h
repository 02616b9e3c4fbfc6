// ButtonFinder: the buttons a player could press right now that show a given picture, in
// reading order (top row first, left to right). Testers' scripts name buttons by picture so that
// they survive layout changes.
//
//     auto buttons = ButtonFinder::pressable("button/btn_play.png");
//     if (buttons.size() == 1) tapAt(ButtonFinder::centreOf(buttons[0]));
#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}
class WButtonSprite;

namespace ButtonFinder {

// Every visible, touchable button under `root` showing the picture, in reading order.
std::vector<WButtonSprite*> find(engine::Node* root, const std::string& picture);
// Where a player's finger could reach: the dialog on show when there is one (the dim swallows
// everything else), else the screen on show; only buttons whose centre is on the screen.
std::vector<WButtonSprite*> pressable(const std::string& picture);
// Every button a finger could reach right now, whatever it shows, in reading order.
std::vector<WButtonSprite*> pressable();
// The button's centre in world (design) points.
engine::Vec2 centreOf(const WButtonSprite* button);
// Whether the button's centre lies inside the design area (an entrance may start far outside).
bool isOnScreen(const WButtonSprite* button);

}  // namespace ButtonFinder
