// GamePlayState: what the game screen shows at one moment, read-only, for testers and level
// designers (the desktop program's `state` command prints it). Keys that do not belong to the
// mode on show are left out of the JSON.
//
//     GamePlayState state = game->getState();
//     std::string line = "{\"scene\":4," + state.jsonFields() + ",\"dialog\":\"none\"}";
#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/board/GameMode.h"

struct GamePlayState {
    GameMode mode = GameMode::Mission;
    int level = 0;
    int score = 0;                // the points on show once their count-up ends
    std::optional<int> moves;     // mission: moves left
    std::map<int, int> quests;    // mission: quest code to the count still to do
    std::optional<double> time;   // time mode: seconds left on the clock
    int special = 0;              // the special-item stock on the button
    std::optional<int> catches;   // special mode: butterflies caught
    std::string result = "none";  // "won" or "lost" once the result dialog opens
    int stars = 0;

    // "mode":1,"level":3,... in a fixed order, without the braces.
    std::string jsonFields() const;
};
