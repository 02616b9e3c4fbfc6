#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/support/BoardTest.h"

using tessaro::testing::BoardTest;

namespace {

std::uint64_t fnv1a(const std::string& text, std::uint64_t hash = 1469598103934665603ull) {
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

// A fixed seed and a fixed list of moves always give the same board and the same reports.
// A change to the rules or their timing moves this hash; say so when it does. The hash pins the
// rules only: an effect that draws random numbers of its own (here a shower of petals beside
// the board) never changes which colours fall.
TEST_F(BoardTest, FixedSeedAndMovesGiveAFixedGame) {
    const auto play = [this](bool withPetals, bool reducedMotion = false) {
        engine::setRandomSeed(20261222);
        build(mapText(8, 8, {}, "score_origin:10\nscore_add_more:5\n"));
        board->setReducedMotion(reducedMotion);
        engine::Node* petals = nullptr;
        if (withPetals) {
            petals = engine::ParticleSystem::createFlower("petal.png");
            board->getParent()->addChild(petals);
        }
        const unsigned long long start = director().getTotalFrames();
        // The first two make lines on this seed's board; the rest land wherever the
        // cascades left things, lines or not.
        const int moves[][4] = {{2, 6, 2, 5}, {0, 5, 1, 5}, {5, 2, 6, 2}, {2, 6, 2, 7},
                                {7, 0, 7, 1}, {4, 4, 5, 4}, {1, 5, 1, 4}, {6, 6, 6, 7}};
        for (const auto& m : moves) {
            dragCells(m[0], m[1], m[2], m[3]);
            settle();
        }
        std::uint64_t hash = 1469598103934665603ull;
        for (const std::string& row : rows()) {
            hash = fnv1a(row + "\n", hash);
        }
        for (const auto& entry : log.entries()) {
            hash = fnv1a(JewelCallbackLog::toJson(entry, start) + "\n", hash);
        }
        const std::size_t calls = log.entries().size();
        board->removeFromParent();
        if (petals) {
            petals->removeFromParent();
        }
        log.clear();
        return std::pair{hash, calls};
    };
    const auto first = play(false);
    const auto again = play(false);
    EXPECT_EQ(first, again);
    EXPECT_EQ(play(true), first);
    // Reduced motion stills the pieces and their landings: the same game, step for step.
    EXPECT_EQ(play(false, true), first);
    EXPECT_GT(first.second, 20u);
    EXPECT_EQ(first.first, 0x28a3a253d6467ef2u) << std::hex << first.first;
}
