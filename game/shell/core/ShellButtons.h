// The menu button every screen and dialog of the shell uses: a WButtonSprite with the grey press
// tint that plays the button sound, then does its job. Also the one rule for tall screens.
//
//     auto* play = ShellButtons::menuButton("button/btn_play.png", [] { ... });
//     background->addChild(play);
#pragma once

#include <functional>
#include <string>

class WButtonSprite;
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

}  // namespace ShellButtons
