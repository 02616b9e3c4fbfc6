// The one seedable random generator. Every random choice the game makes draws from it, so a
// fixed seed replays a whole game.
//
//     engine::setRandomSeed(42);
//     int colour = engine::random(1, 7);   // inclusive at both ends
#pragma once

#include <cstdint>

namespace engine {

int random(int lo, int hi);
// A float uniformly in [lo, hi), for effects (particles) that need one.
float randomFloat(float lo, float hi);
void setRandomSeed(std::uint64_t seed);

}  // namespace engine
