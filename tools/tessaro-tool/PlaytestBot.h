// PlaytestBot: plays one mission on the game's own board, headless, as fast as frames can be
// stepped. Each move is one the board's move search offers, made through the board's touch
// handling. The basic player prefers long lines, the colours and overlays its quests still ask
// for, and lines that build specials; the greedy player takes the move the game's quest hint
// would show. The moves, quests and stars are counted as the game screen counts them, and after
// each settled move the bot notes how many of the board's cells stand empty.
//
//     tool::HeadlessEngine engine;
//     tool::PlaytestGame game =
//         tool::PlaytestBot(seed, tool::PlaytestPlayer::Greedy).play("/abs/map/map7.txt");
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tool {

enum class PlaytestPlayer { Basic, Greedy };

struct PlaytestGame {
    bool readable = false;  // false when the map made no board
    bool won = false;
    int moves = 0;      // the mission's moves
    int movesLeft = 0;  // when won
    int stars = 0;      // 0 when lost
    int score = 0;
    // Over the settled boards of the game: the share of the cells that are neither holes nor
    // stones and hold no piece, summed, and how many boards were seen.
    double emptyShare = 0;
    int settledBoards = 0;
};

class PlaytestBot {
  public:
    PlaytestBot(std::uint64_t seed, PlaytestPlayer player)
        : _seed(seed), _player(player), _choice(seed) {}
    // Needs a HeadlessEngine alive and the game's assets in the file access.
    PlaytestGame play(const std::string& mapPath);

  private:
    std::uint64_t _seed;
    PlaytestPlayer _player;
    std::mt19937 _choice;  // breaks ties between equal moves; the board keeps its own streams
};

}  // namespace tool
