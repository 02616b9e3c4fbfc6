/*
 * Tests the score list of WTop: its order, its lookups by place and by name, and how it is saved
 * and read back. The list is a singleton that outlives a single test, so the fixture first
 * installs a store on a temporary file and then reloads the list from it. Insertions stay in
 * memory until saveUserData writes them, which the last two tests rely on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/libs/WTop.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherStore.h"
#include "tests/support/TempDir.h"

namespace {

// The top list on a fresh store, emptied of what an earlier test left in the singleton.
class TopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AssetCipher::setKeyResources("plume.k4r");
        // The store has to be in place before the list is touched, because both a new size and a
        // reload read from it.
        engine::UserDefault::setInstance(
            std::make_unique<protection::CipherStore>(_dir.path() + "UserDefault.sqlite"));
        top().setTopNumber(5);
        top().reloadUserData();
    }
    void TearDown() override { engine::UserDefault::setInstance(nullptr); }

    WTop& top() { return *WTop::getInstance(); }
    engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }

    TempDir _dir;
};

TEST_F(TopTest, EntriesStaySortedHighestFirst) {
    top().insertScore("Ada", 300);
    top().insertScore("Bo", 900);
    top().insertScore("Cy", 500);
    EXPECT_EQ(top().getNameByPosition(1), "Bo");
    EXPECT_EQ(top().getNameByPosition(2), "Cy");
    EXPECT_EQ(top().getNameByPosition(3), "Ada");
    EXPECT_EQ(top().getPositionByName("Ada"), 3);
    EXPECT_EQ(top().getScoreByName("Cy"), 500);
}

TEST_F(TopTest, PositionsOutsideTheListAndUnknownNamesGiveNothing) {
    top().insertScore("Ada", 300);
    // Five saved places read back as entries, so the list is six long here.
    EXPECT_EQ(top().getNameByPosition(0), "");
    // Positions count from 1, so 0 lies before the list and 7 is the first one past its six
    // entries.
    EXPECT_EQ(top().getNameByPosition(7), "");
    EXPECT_EQ(top().getPositionByName("Nobody"), 0);
    EXPECT_EQ(top().getScoreByName("Nobody"), 0);
    EXPECT_EQ(top().getPositionByName(""), 0);
}

TEST_F(TopTest, ANameTwiceIsFoundAtItsLowerScore) {
    top().insertScore("Ada", 900);
    top().insertScore("Ada", 100);
    EXPECT_EQ(top().getPositionByName("Ada"), 2);
    EXPECT_EQ(top().getScoreByName("Ada"), 100);
}

TEST_F(TopTest, SavesTheFirstNUnderPlainKeysWithEncipheredNames) {
    for (int score : {10, 60, 20, 50, 30, 40}) {
        top().insertScore("p" + std::to_string(score), score);
    }
    top().saveUserData();
    EXPECT_EQ(store().getStringForKey("TOP_NAME_1", ""), "p60");
    EXPECT_EQ(store().getIntegerForKey("TOP_SCORE_5", -1), 20);
    EXPECT_FALSE(store().hasKey("TOP_NAME_6"));
    // The qualified call skips the store's own override and reads what the base class finds under
    // the key, which must differ from the plain name.
    EXPECT_NE(store().engine::UserDefault::getStringForKey("TOP_NAME_1", ""), "p60");

    top().reloadUserData();
    EXPECT_EQ(top().getNameByPosition(5), "p20");
    EXPECT_EQ(top().getPositionByName("p10"), 0);
}

TEST_F(TopTest, ShortListSavesEmptyPlacesAndANewSizeRereads) {
    top().setTopNumber(2);
    top().insertScore("Ada", 300);
    top().saveUserData();
    EXPECT_EQ(store().getStringForKey("TOP_NAME_1", "x"), "Ada");
    EXPECT_EQ(store().getStringForKey("TOP_NAME_2", "x"), "");
    EXPECT_EQ(store().getIntegerForKey("TOP_SCORE_2", -1), 0);

    top().insertScore("Unsaved", 999);
    // The new size makes the list read the store again, which drops the entry that was inserted
    // after the save.
    top().setTopNumber(3);
    EXPECT_EQ(top().getPositionByName("Unsaved"), 0);
    EXPECT_EQ(top().getPositionByName("Ada"), 1);
    EXPECT_EQ(top().getTopNumber(), 3);
}

}  // namespace
