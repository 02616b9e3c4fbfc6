// Two seedable random streams. The rules draw from one (fills, refills, shuffles, flights, the
// specials' picks), looks from the other (particles, idle blinks, shards, needle angles), so a
// new effect never changes which colours fall and a fixed seed replays a whole game.
//
//     engine::setRandomSeed(42);                 // seeds both streams
//     int colour = engine::random(1, 7);         // rules, inclusive at both ends
//     float drift = engine::lookRandomFloat(-1, 1);   // looks, in [lo, hi)
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// One generator with the draws the game needs. The numbers are written out rather than taken
// from std's distributions, so the same seed gives the same numbers on every standard library.
class RandomStream {
  public:
    explicit RandomStream(std::uint64_t seed) : _generator(seed) {}

    // An int in [lo, hi]; lo when the range is empty.
    int next(int lo, int hi);
    // A float in [lo, hi).
    float nextFloat(float lo, float hi);
    void seed(std::uint64_t seed) { _generator.seed(seed); }

  private:
    std::mt19937_64 _generator;
};

RandomStream& rulesRandom();
RandomStream& looksRandom();

// The rules stream.
int random(int lo, int hi);
float randomFloat(float lo, float hi);

// The looks stream: anything only drawn, never played.
int lookRandom(int lo, int hi);
float lookRandomFloat(float lo, float hi);

// Seeds both streams from one number (the looks stream from a mix of it, so the two never
// repeat each other's numbers).
void setRandomSeed(std::uint64_t seed);

}  // namespace engine
