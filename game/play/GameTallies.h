// GameTallies: what a game saves and reports when it ends (its points, the colour specials
// fired, the butterflies caught), kept apart from the numbers on show. Each tally is stored
// multiplied by one fixed factor and read back as the whole part of the stored value divided
// by it, so a number poked in memory does not read back as itself.
//
//     GameTallies stats;
//     stats.add(GameTallies::kScore, 120);
//     int points = stats.get(GameTallies::kScore);   // 120
#pragma once

#include <map>
#include <string>

class GameTallies {
  public:
    static constexpr const char* kScore = "score_real";
    static constexpr const char* kSpecial = "add_special";
    static constexpr const char* kCatch = "fire_value";
    static constexpr float kScale = 3.0f;

    void add(const std::string& name, int amount);
    // 0 for a tally never added to.
    int get(const std::string& name) const;

  private:
    std::map<std::string, float> _stored;
};
