// ModePlaytest: plays one classic, time or butterfly game to its end on the game's own screen,
// headless, with a fresh saved store, and reports what the game reports to the achievements:
// its score, the colour specials it fired and the butterflies it caught. Each move is made
// through the board's touch handling once the board takes touches again and the player has
// thought for the stated time (which the time game's clock counts).
//
//     tool::HeadlessEngine engine;
//     tool::ModeGame game = tool::ModePlaytest(GameMode::Time, ModePlayer::Greedy, 2.0f).play(7);
#pragma once

#include <cstdint>
#include <string>

#include "game/board/GameMode.h"

namespace tool {

// basic: the longest line on offer, equals drawn; greedy: what scores most, the butterflies
// and clocks first, and a colour special the moment one can be swapped.
enum class ModePlayer { Basic, Greedy };

struct ModeGame {
    bool ended = false;  // false when the game was still running at the time limit
    int score = 0;
    int colourSpecials = 0;
    int catches = 0;
    int moves = 0;
    float seconds = 0;  // game time from the first move to the end

    std::string json(GameMode mode, std::uint64_t seed) const;
};

class ModePlaytest {
  public:
    // The longest game it plays, in game seconds.
    static constexpr float kMostSeconds = 3600;

    ModePlaytest(GameMode mode, ModePlayer player, float thinkSeconds)
        : _mode(mode), _player(player), _think(thinkSeconds) {}
    // Needs a HeadlessEngine and a ToolFiles alive and the game's assets in the file access.
    ModeGame play(std::uint64_t seed) const;

  private:
    GameMode _mode;
    ModePlayer _player;
    float _think;
};

}  // namespace tool
