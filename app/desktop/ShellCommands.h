// ShellCommands: the input-script commands that drive the game's screens the way a tester does:
// press a button by its picture, expect a screen or a dialog, press the back key, print the
// state. Scripts name pictures, not places, so that they survive layout changes.
//
//     ShellCommands::addTo(shell.scriptRunner());
//     // script: press button/btn_play.png / expect-scene 2 / key back / state
#pragma once

#include <string>

#include "app/desktop/ScriptRunner.h"

namespace tessaro::desktop {

namespace ShellCommands {

// How long a press waits for its button to appear and settle, and an expectation for the
// screen or dialog, in game seconds.
inline constexpr float kPressPatience = 5;
inline constexpr float kExpectPatience = 3;

void addTo(ScriptRunner& runner);
// The one-line JSON state: {"scene":..,<the game's fields>,"dialog":".."}.
std::string stateLine();

}  // namespace ShellCommands

}  // namespace tessaro::desktop
