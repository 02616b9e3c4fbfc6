/*
 * Checks what the database controller writes to the saved store and what it reads back: the
 * unlocked level, stars, best scores and the stock of specials. Most checks use the controller's
 * own setters and getters; where the raw value or the absence of a write matters, the test looks
 * into the store under the key from SavedKeys. Limits act at different ends: the level is limited
 * before it is written, while the upper limit of the stock applies only when it is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bridge/WHelper.h"
#include "game/progress/GameFunction.h"
#include "game/progress/SavedKeys.h"
#include "tests/progress/ProgressTest.h"

namespace {

using tessaro::testing::ProgressTest;
using DatabaseTest = ProgressTest;

// Builds the text under which callsTo() lists a submission. Both arguments are quoted, the score
// too, so 800 appears as "800".
std::string leaderboardCall(int mode, int value) {
    return "insertTop(\"" + WHelper::leaderboardIdentifier(mode) + "\", \"" +
           std::to_string(value) + "\")";
}

TEST_F(DatabaseTest, AFreshInstallStartsAtMissionOneWithNothingEarned) {
    EXPECT_EQ(db().getLevelNow(), 1);
    EXPECT_EQ(db().getStarCount(), 0);
    EXPECT_EQ(db().getSpecialCount(), 0);
    for (int level = 1; level <= kLevels; ++level) {
        EXPECT_EQ(db().getStarTarget(level), 0) << level;
    }
    for (int mode = 2; mode <= 4; ++mode) {
        EXPECT_EQ(db().getHighScore(mode), 0) << mode;
    }
    // This comes last so that it covers every getter called above: a missing value must be
    // answered with a default without being saved.
    EXPECT_TRUE(store().allKeys().empty()) << "reading writes nothing";
}

TEST_F(DatabaseTest, TheUnlockedLevelStaysWithinTheLevelCount) {
    struct Case {
        int asked;
        int kept;
    };
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{7, 7}, Case{kLevels, kLevels},
                          Case{kLevels + 5, kLevels}}) {
        db().setLevelNow(c.asked);
        EXPECT_EQ(db().getLevelNow(), c.kept) << c.asked;
        // The raw value is checked too, because a limit applied only on reading would satisfy the
        // getter. The default of -1 makes a missing key fail.
        EXPECT_EQ(store().getIntegerForKey(SavedKeys::key("XL_LEVEL_NOW"), -1), c.kept);
    }
}

TEST_F(DatabaseTest, StarsOnlyRise) {
    struct Case {
        int stars;
        int kept;
    };
    // Each row plays level 4 once more after the rows above it.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{2, 3}, Case{0, 3}, Case{1, 3}}) {
        db().setStarTarget(4, c.stars);
        EXPECT_EQ(db().getStarTarget(4), c.kept) << c.stars;
    }
    db().setStarTarget(kLevels, 1);
    db().setStarTarget(kLevels + 1, 3);  // beyond the last level: kept, but never counted
    // Level 4 gives 3 and the last level 1. If the stars beyond the last level counted, the sum
    // would be 7.
    EXPECT_EQ(db().getStarCount(), 4);
}

TEST_F(DatabaseTest, AZeroStarGameWritesNothing) {
    db().setStarTarget(4, 0);
    // No stars and no key both read as 0, so nothing needs to be saved.
    EXPECT_FALSE(store().hasKey(SavedKeys::key("XL_STAR_4")));
}

TEST_F(DatabaseTest, BestResultsAndWhatTheLeaderboardHears) {
    // The rows run in order on one store. A score above 0 submits the best so far even when it
    // does not beat it: 500 after 800 sends 800 again, while a score of 0 sends nothing.
    struct Case {
        int score;
        bool newBest;
        int kept;
        std::vector<std::string> submitted;
    };
    const Case cases[] = {
        {0, false, 0, {}},
        {800, true, 800, {leaderboardCall(2, 800)}},
        {500, false, 800, {leaderboardCall(2, 800)}},
        {800, false, 800, {leaderboardCall(2, 800)}},
        {0, false, 800, {}},
        {1200, true, 1200, {leaderboardCall(2, 1200)}},
    };
    for (const Case& c : cases) {
        // Empties the call log so that each row sees only its own submission.
        _calls->clear();
        EXPECT_EQ(db().setHighScore(2, c.score), c.newBest) << c.score;
        EXPECT_EQ(db().getHighScore(2), c.kept) << c.score;
        EXPECT_EQ(callsTo("insertTop"), c.submitted) << c.score;
    }
    EXPECT_EQ(db().getHighScore(3), 0) << "each mode keeps its own best";
}

TEST_F(DatabaseTest, TheStockIsCappedBeforeItIsUsed) {
    db().addSpecial(995);
    db().addSpecial(20);
    EXPECT_EQ(db().getSpecialCount(), 999);
    // 995 + 20 makes 1015, which reads as 999. The use starts from that capped count and leaves
    // 998; taken from 1015 it would leave 1014, which would still read as 999.
    EXPECT_TRUE(db().subSpecialCount());
    EXPECT_EQ(db().getSpecialCount(), 998);
}

TEST_F(DatabaseTest, AnEmptyStockRefusesAUseAndWritesNothing) {
    EXPECT_FALSE(db().subSpecialCount());
    EXPECT_FALSE(store().hasKey(SavedKeys::key("XL_SPECIAL_COUNT")));
    db().addSpecial(2);
    EXPECT_TRUE(db().subSpecialCount());
    EXPECT_TRUE(db().subSpecialCount());
    EXPECT_FALSE(db().subSpecialCount());
    EXPECT_EQ(db().getSpecialCount(), 0);
}

TEST_F(DatabaseTest, OnlyAGainIsAnnounced) {
    int announced = 0;
    db().setSpecialAddedHook([&] {
        // The host reads the stock it announces after the write.
        ++announced;
    });
    db().addSpecial(0);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(store().hasKey(SavedKeys::key("XL_SPECIAL_COUNT"))) << "0 still rewrites";
    db().addSpecial(3);
    EXPECT_EQ(announced, 1);
    // 3 - 5 would be -2, but the stock reads 0, and the hook stays silent because nothing was
    // gained.
    db().addSpecial(-5);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(db().getSpecialCount(), 0) << "a loss never leaves a negative stock";
}

// Saved stocks depend on the scale and its margin: these values were written by hand.
TEST_F(DatabaseTest, AStockWrittenByHandReadsWithTheFixedScale) {
    // One item is stored as 5.73. Reading divides by that, allows a small margin and cuts off the
    // fraction: 57.26 is 9.993 items and reads as 10, but 57.1 is 9.965 and reads as 9. Results
    // outside 0 to 999 are brought to the nearer end.
    struct Case {
        float stored;
        int count;
    };
    const Case cases[] = {
        {0.0f, 0},       {5.73f, 1},  {57.3f, 10}, {57.26f, 10}, {57.1f, 9},
        {5724.27f, 999}, {1e9f, 999}, {-57.3f, 0}, {2.0f, 0},
    };
    for (const Case& c : cases) {
        store().setFloatForKey(SavedKeys::key("XL_SPECIAL_COUNT"), c.stored);
        EXPECT_EQ(db().getSpecialCount(), c.count) << c.stored;
    }
    // The write is not capped, only every read.
    store().setFloatForKey(SavedKeys::key("XL_SPECIAL_COUNT"), 5724.27f);
    db().addSpecial(1);
    // 5724.27 + 5.73 = 5730, so the store holds 1000 items while the getter still answers 999.
    EXPECT_FLOAT_EQ(store().getFloatForKey(SavedKeys::key("XL_SPECIAL_COUNT")), 5730.0f);
    EXPECT_EQ(db().getSpecialCount(), 999);
}

TEST_F(DatabaseTest, ProgressSurvivesARestartOfTheStore) {
    db().setLevelNow(6);
    db().setStarTarget(5, 3);
    db().setHighScore(4, 17);
    db().addSpecial(42);
    // One value of each kind was set above, and the getters must now find them in the reopened
    // store.
    reopenStore();
    EXPECT_EQ(db().getLevelNow(), 6);
    EXPECT_EQ(db().getStarTarget(5), 3);
    EXPECT_EQ(db().getHighScore(4), 17);
    EXPECT_EQ(db().getSpecialCount(), 42);
}

TEST_F(DatabaseTest, KeysAreStoredUnderTheDigestOfTheirNames) {
    db().setLevelNow(3);
    const std::vector<std::string> keys = store().allKeys();
    // A single write must create a single key; the ASSERT also protects the access to keys[0].
    ASSERT_EQ(keys.size(), 1u);
    // md5 of the 12 bytes "XL_LEVEL_NOW", computed apart from the game.
    EXPECT_EQ(keys[0], "5e2ac26d4781b92eeb9f4dd0b5f2f50d");
    // A different case in the first letter alone gives another key. The digests are fixed here
    // because a changed name or hash would leave existing saves unread.
    EXPECT_EQ(GameFunction::_getKey("xL_LEVEL_NOW"), "27c4122c3041460425f3107471750dcf");
    EXPECT_EQ(SavedKeys::key("XL_STAR_%d", 4), "9e78c6c6e646de025f9dbdc5b7d8581e");
}

}  // namespace
