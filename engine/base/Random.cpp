#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 engine(5489u);
    return engine;
}

}  // namespace

int random(int lo, int hi) {
    if (hi < lo) {
        return lo;
    }
    // Written out rather than std::uniform_int_distribution so the same seed gives the same
    // numbers on every standard library.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = generator()();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

float randomFloat(float lo, float hi) {
    double unit = static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(unit) * (hi - lo);
}

void setRandomSeed(std::uint64_t seed) {
    generator().seed(seed);
}

}  // namespace engine
