// The menu button every screen and dialog of the shell uses: a WButtonSprite with the grey press
// tint that plays the button sound, then does its job. Also the one rule for tall screens.
//
//     auto* play = ShellButtons::menuButton("button/btn_play.png", [] { ... });
//     background->addChild(play);
#pragma once

#include <functional>
#include <string>

#include "engine/base/Size.h"
#include "game/shell/core/SceneType.h"

namespace engine {
class Node;
}
class WButtonSprite;
class WScene;
class WSprite;

namespace ShellButtons {

inline constexpr const char* kButtonSound = "sound/snd_button.mp3";

// The sound plays on every tap; `onTap` may be empty.
WButtonSprite* menuButton(const std::string& picture, std::function<void()> onTap);
// A button that decides itself whether to play the sound.
WButtonSprite* quietButton(const std::string& picture, std::function<void()> onTap);
// A picture that takes the touches landing on it, so that nothing below reacts (a panel).
WSprite* touchPanel(const std::string& picture);
void playButtonSound();
// Design height over design width above 2.06: the bottom row of buttons rises.
bool isTallScreen();

// The menu screens' common frame: a background centred on the screen, and the height of their
// header row (lower on tall screens, below the notch).
WSprite* addCentredBackground(WScene* screen, const std::string& picture);
float headerY(const engine::Size& screen);
// The back button at the header's left end, leading to `to` under the fade.
WButtonSprite* addBackButton(WScene* screen, SceneType to);
// A dialog's panel at the dialog's origin (taking the touches that land on it) with its title
// plate behind it, centred 40 units above the panel's top edge. Returns the panel.
WSprite* addDialogPanel(engine::Node* dialog, const std::string& panel, const std::string& title,
                        WSprite** titleOut = nullptr);

}  // namespace ShellButtons
