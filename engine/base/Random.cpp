/*
 * Keeps two generators with separate state, each created on first use from a fixed seed, and wraps
 * each in free functions. Every draw advances its generator, so adding, dropping or reordering
 * calls on one stream changes that stream's later results. Reseeding restarts both.
 */
#include "engine/base/Random.h"

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 5489u;

// splitmix64's finaliser: a well-spread second seed from the first.
std::uint64_t looksSeedFor(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

int RandomStream::next(int lo, int hi) {
    if (hi < lo) {
        return lo;
    }
    // Widened first because hi - lo can overflow an int; 1 to 7 gives a span of 7.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // The limit is a multiple of span, so each remainder is equally likely below it. Draws from
    // the limit up are thrown away, since keeping them would favour low results; one call may
    // therefore use several draws.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = _generator();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

float RandomStream::nextFloat(float lo, float hi) {
    // The top 53 bits fit a double exactly; dividing by 2^53 gives a value from 0 up to, but not
    // including, 1.
    double unit = static_cast<double>(_generator() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(unit) * (hi - lo);
}

RandomStream& rulesRandom() {
    static RandomStream stream(kDefaultSeed);
    return stream;
}

RandomStream& looksRandom() {
    static RandomStream stream(looksSeedFor(kDefaultSeed));
    return stream;
}

int random(int lo, int hi) {
    return rulesRandom().next(lo, hi);
}

float randomFloat(float lo, float hi) {
    return rulesRandom().nextFloat(lo, hi);
}

int lookRandom(int lo, int hi) {
    return looksRandom().next(lo, hi);
}

float lookRandomFloat(float lo, float hi) {
    return looksRandom().nextFloat(lo, hi);
}

void setRandomSeed(std::uint64_t seed) {
    rulesRandom().seed(seed);
    looksRandom().seed(looksSeedFor(seed));
}

}  // namespace engine
