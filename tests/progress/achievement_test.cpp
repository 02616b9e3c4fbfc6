/*
 * Drives the achievement controller over an enciphered store of each test's own and the shipped
 * text table. Reports go in through addAction, which raises the records of that kind and marks
 * those that reach their target; getReward then claims a completed one. The results are read back
 * in three places: the records in memory, the saved text "progress|completed|claimed", and the
 * recorded host calls. The controller is a singleton that outlives a test, so loadContent has to
 * run whenever the store underneath it changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/libs/WXmlReader.h"
#include "game/progress/AchievementController.h"
#include "game/progress/SavedKeys.h"
#include "tests/progress/ProgressTest.h"

namespace {

using tessaro::testing::ProgressTest;

// From the shipped text table: "First Sparkle" wants 1,900 points and pays 1 item; the special
// kind starts at 38 ("Colour Burst", one colour special).
constexpr auto kFirstScore = static_cast<Achievement_Content>(0);
// Its target lies between 2,101 and 2,300: below, a report of 2,100 leaves it open and one of
// 2,300 completes it. A change to the text table can therefore break these tests.
constexpr auto kSecondScore = static_cast<Achievement_Content>(1);
constexpr auto kFirstSpecial = static_cast<Achievement_Content>(38);

class AchievementTest : public ProgressTest {
  protected:
    // The order matters: the base opens the new store, the text table must be readable before
    // loadContent takes names and targets from it, and the call log is cleared last because the
    // first load on a fresh store sends a reset to the host.
    void SetUp() override {
        ProgressTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({"Resources_origin//", "Resources_en//"});
        WXmlReader::getInstance()->preload("strings.data");
        achievements().loadContent();
        _calls->clear();
    }

    AchievementController& achievements() { return *AchievementController::getInstance(); }
    // Returns a copy, so a state taken before an action doesn't change with it; tests call this
    // again after each step. An index without a record throws from at().
    Achievement_State state(Achievement_Content index) {
        return achievements().getAchievement().at(index);
    }
    std::string saved(int index) {
        // The fallback "absent" tells a record that was never written from one saved with empty or
        // zero values.
        return store().getStringForKey(SavedKeys::key(SavedKeys::kAchievement, index), "absent");
    }
};

TEST_F(AchievementTest, TextsTargetsAndRewardsComeFromTheTextTable) {
    ASSERT_EQ(achievements().getAchievement().size(), 63u);
    const Achievement_State first = state(kFirstScore);
    EXPECT_EQ(first.name, "First Sparkle");
    EXPECT_EQ(first.description, "Score 1,900 in one classic, time or butterfly game.");
    EXPECT_EQ(first.target, 1900);
    EXPECT_EQ(first.reward, 1);
    EXPECT_EQ(first.id, AchievementController::platformIdentifier(0));
    EXPECT_EQ(state(kFirstSpecial).name, "Colour Burst");
    EXPECT_EQ(state(static_cast<Achievement_Content>(62)).name, "Butterfly Master");
    // The named checks above touch three records; this loop catches a table row that lacks a
    // target or an identifier anywhere in 0 to 62.
    for (int i = 0; i < 63; ++i) {
        const Achievement_State s = state(static_cast<Achievement_Content>(i));
        EXPECT_GT(s.target, 0) << i;
        EXPECT_FALSE(s.id.empty()) << i;
    }
}

TEST_F(AchievementTest, TheGameServiceIsResetOnlyOnTheFirstStart) {
    // SetUp's load was the first start of a fresh store.
    EXPECT_TRUE(store().getBoolForKey(SavedKeys::key("XL_DEFAULT_RESET"), false));
    achievements().loadContent();
    EXPECT_TRUE(callsTo("resetAchievement").empty());

    // Without the flag the next load counts as a first start again, which shows that the flag
    // alone holds the reset back.
    store().deleteValueForKey(SavedKeys::key("XL_DEFAULT_RESET"));
    achievements().loadContent();
    EXPECT_EQ(callsTo("resetAchievement").size(), 1u);
}

TEST_F(AchievementTest, ProgressIsTheBestSingleReportUpToTheTarget) {
    struct Report {
        int value;
        int progress;
        bool completed;
    };
    // Games in a row, each reporting its score.
    const Report reports[] = {{300, 300, false},
                              {200, 300, false},
                              {1899, 1899, false},
                              {2100, 1900, true},
                              {100, 1900, true}};
    // Reports are neither summed nor replaced: 200 after 300 leaves 300, not 500 or 200. 2,100 is
    // cut to the target of 1,900, and a later 100 doesn't reopen the completed record.
    for (const Report& r : reports) {
        achievements().addAction(ACHIEVEMENT_TYPE_SCORE, r.value);
        EXPECT_EQ(state(kFirstScore).progress, r.progress) << r.value;
        EXPECT_EQ(state(kFirstScore).completed, r.completed) << r.value;
    }
    // One report reaches all records of its kind, each with its own cap: 2,100 is stored as 1,900
    // here but in full for index 1, whose target is higher.
    EXPECT_EQ(saved(0), "1900|1|0");
    EXPECT_EQ(saved(1), "2100|0|0") << "the next one keeps the best report";
    EXPECT_EQ(saved(38), "absent") << "another kind is untouched";
}

TEST_F(AchievementTest, AReportEqualToTheTargetCompletesAndIsLogged) {
    engine::LogCapture log;
    // The boundary case: the target is 1, so reaching it is enough. Index 39 needs more, hence the
    // single log line.
    achievements().addAction(ACHIEVEMENT_TYPE_SPECIAL_ITEM, 1);
    EXPECT_TRUE(state(kFirstSpecial).completed);
    EXPECT_TRUE(log.contains("ACHIEVEMENT_TYPE_SPECIAL_ITEM:(Complete) 38"));
    EXPECT_EQ(log.count("(Complete)"), 1);
}

TEST_F(AchievementTest, ScoreCompletionsAreLoggedOnlyWhenDetailsAreOn) {
    engine::LogCapture log;
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 2000);
    EXPECT_TRUE(state(kFirstScore).completed);
    EXPECT_EQ(log.count("(Complete)"), 0);
    // The switch is global, so it is turned off again right after the report to keep later tests
    // from logging details. The report of 2,800 completes index 2 as well.
    engine::setLogDetails(true);
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 2800);
    engine::setLogDetails(false);
    EXPECT_TRUE(log.contains("ACHIEVEMENT_TYPE_SCORE:(Complete) 2"));
}

TEST_F(AchievementTest, AClaimPaysOnceAndUnlocksOnce) {
    EXPECT_EQ(achievements().getReward(kFirstScore), 0) << "not completed yet";
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 1900);
    // Captured from here on, so the log holds the claims and not the completion before them.
    engine::LogCapture log;
    EXPECT_EQ(achievements().getReward(kFirstScore), 1);
    EXPECT_EQ(achievements().getReward(kFirstScore), 0);
    EXPECT_TRUE(state(kFirstScore).claimed);
    EXPECT_EQ(saved(0), "1900|1|1");
    EXPECT_EQ(callsTo("unlockAchievement"),
              std::vector<std::string>{"unlockAchievement(\"" + state(kFirstScore).id + "\")"});
    EXPECT_EQ(log.count("ACHIEVEMENT:(Reward) 0"), 1);
}

TEST_F(AchievementTest, ADamagedRecordReadsAsOpen) {
    struct Case {
        const char* text;
        bool enciphered;
        int progress;
        bool completed;
        bool claimed;
    };
    const Case cases[] = {
        {"120|0|0", true, 120, false, false},
        {"1900|1", true, 1900, true, false},
        {"77", true, 77, false, false},
        {"abc|x|", true, 0, false, false},
        {"", true, 0, false, false},
        {"1900|1|1", false, 0, false, false},  // not enciphered: not this game's record
    };
    // Fields that are missing or not numbers read as zero or not set, so "1900|1" is completed but
    // unclaimed. Each round reloads, since the controller would otherwise still hold the previous
    // case.
    for (const Case& c : cases) {
        const std::string key = SavedKeys::key(SavedKeys::kAchievement, 0);
        if (c.enciphered) {
            store().setStringForKey(key, c.text);
        } else {
            // Naming the base class bypasses the cipher store's own version of the call, so the
            // text lands in the file in plain form.
            store().engine::UserDefault::setStringForKey(key, c.text);
        }
        achievements().loadContent();
        EXPECT_EQ(state(kFirstScore).progress, c.progress) << c.text;
        EXPECT_EQ(state(kFirstScore).completed, c.completed) << c.text;
        EXPECT_EQ(state(kFirstScore).claimed, c.claimed) << c.text;
    }
}

// A record saved while the table had other targets ("First Sparkle" wants 1,900 now).
TEST_F(AchievementTest, ARecordSavedUnderAnotherTargetMeetsTheTableOnLoad) {
    const struct {
        const char* saved;
        int progress;
        bool completed;
        bool claimed;
        const char* resaved;
    } cases[] = {
        {"2500|0|0", 1900, true, false, "1900|1|0"},  // a best past the target completes
        {"1900|0|0", 1900, true, false, "1900|1|0"},
        {"300|1|0", 300, false, false, "300|0|0"},  // completed under an easier target: open
        {"300|1|1", 300, true, true, "300|1|1"},    // already claimed: kept as it was
        {"300|0|0", 300, false, false, "300|0|0"},
    };
    for (const auto& c : cases) {
        store().setStringForKey(SavedKeys::key(SavedKeys::kAchievement, 0), c.saved);
        achievements().loadContent();
        EXPECT_EQ(state(kFirstScore).progress, c.progress) << c.saved;
        EXPECT_EQ(state(kFirstScore).completed, c.completed) << c.saved;
        EXPECT_EQ(state(kFirstScore).claimed, c.claimed) << c.saved;
        // Loading also writes the corrected record back: "2500|0|0" is capped at 1,900, marked
        // completed and saved as "1900|1|0".
        EXPECT_EQ(saved(0), c.resaved) << c.saved;
    }
    // What a completed record is for: its reward can be claimed.
    store().setStringForKey(SavedKeys::key(SavedKeys::kAchievement, 0), "2000|0|0");
    achievements().loadContent();
    EXPECT_EQ(achievements().getReward(kFirstScore), 1);
}

TEST_F(AchievementTest, BadgesCountCompletedUnclaimedPerTab) {
    achievements().addAction(ACHIEVEMENT_TYPE_SPECIAL_ITEM, 3);  // 38, 39 and 40
    struct Case {
        int tab;
        int count;
    };
    // Tabs 1 to 4 count their own records; -1, 0 and 7 name no tab and give the total over all of
    // them.
    for (const Case& c :
         {Case{1, 0}, Case{2, 3}, Case{3, 0}, Case{4, 0}, Case{-1, 3}, Case{0, 3}, Case{7, 3}}) {
        EXPECT_EQ(achievements().getRewardCount(c.tab), c.count) << c.tab;
    }
    achievements().getReward(kFirstSpecial);
    EXPECT_EQ(achievements().getRewardCount(2), 2);
    EXPECT_EQ(achievements().getRewardCount(-1), 2);
}

TEST_F(AchievementTest, ReSendingJoinsEveryClaimedIdentifierInOneCall) {
    achievements().pushAchievement();
    EXPECT_TRUE(callsTo("unlockAchievement").empty()) << "nothing claimed: nothing sent";

    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 2300);
    achievements().addAction(ACHIEVEMENT_TYPE_SPECIAL_ITEM, 1);
    // Claimed in the order 38, 0, 1 on purpose: the joined call below lists them by index, not by
    // time of claim.
    for (auto index : {kFirstSpecial, kFirstScore, kSecondScore}) {
        achievements().getReward(index);
    }
    // Drops the three single unlock calls the claims just made, so that the one joined call stands
    // alone.
    _calls->clear();
    achievements().pushAchievement();
    EXPECT_EQ(
        callsTo("unlockAchievement"),
        std::vector<std::string>{"unlockAchievement(\"" + state(kFirstScore).id + "|" +
                                 state(kSecondScore).id + "|" + state(kFirstSpecial).id + "\")"});
}

TEST_F(AchievementTest, APendingClaimIsKeptOnlyForTheRun) {
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 1900);
    achievements().progressAchievement(kFirstScore, true);
    EXPECT_TRUE(state(kFirstScore).pending);
    // Pending is not among the three saved fields, so it can't survive a reload from the file,
    // while completed does.
    reopenStore();
    achievements().loadContent();
    EXPECT_FALSE(state(kFirstScore).pending);
    EXPECT_TRUE(state(kFirstScore).completed) << "the completion itself was saved";
}

}  // namespace
