/*
 * Turns a snapshot of the game screen into JSON members, appending them in a fixed order and
 * skipping an optional value that is not set.
 */
#include "game/play/GamePlayState.h"

#include <cstdio>

std::string GamePlayState::jsonFields() const {
    std::string json = "\"mode\":" + std::to_string(numberOf(mode)) +
                       ",\"level\":" + std::to_string(level) +
                       ",\"score\":" + std::to_string(score);
    if (moves) {
        json += ",\"moves\":" + std::to_string(*moves);
    }
    if (mode == GameMode::Mission) {
        json += ",\"quests\":{";
        // Blank before the first entry and a comma after it: codes 3 and 7 with 5 and 2 left give
        // {"3":5,"7":2}, and an empty map gives {}.
        const char* separator = "";
        for (const auto& [code, count] : quests) {
            json += separator;
            json += "\"" + std::to_string(code) + "\":" + std::to_string(count);
            separator = ",";
        }
        json += "}";
    }
    if (time) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", *time);
        json += ",\"time\":" + std::string(seconds);
    }
    json += ",\"special\":" + std::to_string(special);
    if (catches) {
        json += ",\"catch\":" + std::to_string(*catches);
    }
    json += ",\"result\":\"" + result + "\",\"stars\":" + std::to_string(stars);
    return json;
}
