// PlaytestBot: plays one mission the way a fair, greedy player would, on the game's own board,
// headless, as fast as frames can be stepped. Each move is one the board's move search offers,
// made through the board's touch handling; the bot prefers long lines, the colours and overlays
// its quests still ask for, and lines that build specials. The moves, quests and stars are
// counted as the game screen counts them.
//
//     tool::HeadlessEngine engine;
//     tool::PlaytestGame game = tool::PlaytestBot(seed).play("/abs/map/map7.txt");
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tool {

struct PlaytestGame {
    bool readable = false;  // false when the map made no board
    bool won = false;
    int moves = 0;      // the mission's moves
    int movesLeft = 0;  // when won
    int stars = 0;      // 0 when lost
    int score = 0;
};

class PlaytestBot {
  public:
    explicit PlaytestBot(std::uint64_t seed) : _seed(seed), _choice(seed) {}
    // Needs a HeadlessEngine alive and the game's assets in the file access.
    PlaytestGame play(const std::string& mapPath);

  private:
    std::uint64_t _seed;
    std::mt19937 _choice;  // breaks ties between equal moves; the board keeps its own streams
};

}  // namespace tool
