/*
 * Checks the engine's reference counting, random numbers and affine transforms. An object that
 * adds to a counter when it dies shows the exact moment its last owner lets go. The random tests
 * set the seed before a run, because the state behind the draws is shared, and then compare the
 * numbers that come out.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

class Counted : public engine::Ref {
  public:
    explicit Counted(int* deaths) : _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }
    bool init() { return true; }

  private:
    // Borrowed from the test: the destructor writes through it, so the counter must outlive the
    // object.
    int* _deaths;
};

TEST(RefCounting, ThePoolReleasesWhatNobodyKept) {
    int deaths = 0;
    auto* kept = engine::makeAutoreleased<Counted>(&deaths);
    engine::makeAutoreleased<Counted>(&deaths);
    engine::RefPtr<Counted> holder(kept);
    // Clearing drops the pool's claim. The second object had no other owner and dies; the first is
    // left with the one reference that holder has.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    engine::RefPtr<Counted> copy = holder;
    holder.reset();
    EXPECT_EQ(deaths, 1);
    copy = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(Random, InclusiveBoundsAndTheSameSeedReplays) {
    engine::setRandomSeed(42);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        int v = engine::random(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 7);
        seen.insert(v);
        first.push_back(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    engine::setRandomSeed(42);
    for (int v : first) {
        ASSERT_EQ(engine::random(1, 7), v);
    }
    EXPECT_EQ(engine::random(5, 5), 5);
    // With the bounds the wrong way round the first one comes back.
    EXPECT_EQ(engine::random(3, 2), 3);
}

TEST(Random, LooksDrawNeverMoveTheRulesStream) {
    // Draws 50 rules numbers from seed 7, with looksDraws draws from the other stream before each.
    // With 3, that is 150 extra draws that must leave the list unchanged.
    const auto rulesAfter = [](int looksDraws) {
        engine::setRandomSeed(7);
        std::vector<int> rules;
        for (int i = 0; i < 50; ++i) {
            for (int j = 0; j < looksDraws; ++j) {
                engine::lookRandomFloat(0, 1);
            }
            rules.push_back(engine::random(0, 1000));
        }
        return rules;
    };
    EXPECT_EQ(rulesAfter(0), rulesAfter(3));
    // Both streams come from the seed, and they are not the same numbers.
    engine::setRandomSeed(7);
    const int look = engine::lookRandom(0, 1 << 30);
    EXPECT_NE(look, engine::random(0, 1 << 30));
    engine::setRandomSeed(7);
    EXPECT_EQ(engine::lookRandom(0, 1 << 30), look);
}

TEST(AffineTransform, InverseUndoesAndConcatAppliesInOrder) {
    engine::AffineTransform scale{2, 0, 0, 3, 0, 0};
    engine::AffineTransform shift{1, 0, 0, 1, 10, 20};
    auto both = engine::AffineTransform::concat(scale, shift);  // scale first, then shift
    // (1, 1) scales to (2, 3) and shifts to (12, 23); the other order would give (22, 63).
    EXPECT_EQ(both.apply({1, 1}), engine::Vec2(12, 23));
    EXPECT_TRUE(both.inverted().apply({12, 23}).fuzzyEquals({1, 1}, 1e-5f));
}

}  // namespace
