// LevelChecker: finds what makes a mission map unplayable, before any board is built. The game
// runs it on a map before it opens the mission, and the makers' `level` command runs the same
// checks ahead of its own designer warnings, so the two never disagree on what a player can
// open. Each check looks at one thing and gives at most one finding; a new check is one more
// entry in the list. Nothing here builds a board or draws a random number.
//
//     LevelChecker checker(8, 10);
//     for (const std::string& finding : checker.checkFile("map/map12.txt")) log(finding);
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/level/MapConfig.h"

class LevelChecker {
  public:
    // Far beyond any map a designer writes; a larger file is not a map.
    static constexpr std::size_t kMostMapBytes = 1u << 20;

    // What a check sees: the parsed map, its text and the largest board the game builds.
    struct Map {
        const MapConfig& config;
        const std::string& text;
        int mostWidth;
        int mostHeight;
        int width() const { return config.getSetting("width"); }
        int height() const { return config.getSetting("height"); }
        // The size is given and within the largest board.
        bool sizeFits() const;
        bool isHole(int x, int y) const;
        bool isStone(int x, int y) const;
    };
    using Check = std::function<std::optional<std::string>(const Map&)>;

    // The checks a player's map must pass, for boards up to mostWidth x mostHeight.
    LevelChecker(int mostWidth, int mostHeight);
    void add(Check check);

    // Findings in the order of the checks; none when the map can be played.
    std::vector<std::string> check(const std::string& text) const;
    // The map the game's file access finds under `name` (enciphered or not), refused unread
    // when it holds more than kMostMapBytes.
    std::vector<std::string> checkFile(const std::string& name) const;

  private:
    int _mostWidth;
    int _mostHeight;
    std::vector<Check> _checks;
};
