// A mission's progress as the game screen, the bot and the hint all count it.
#include <gtest/gtest.h>

#include "game/board/MissionProgress.h"
#include "game/level/MapConfig.h"

namespace {

MapConfig mission(int moves, std::map<int, int> quests, int star2 = 3, int star3 = 6) {
    MapConfig map;
    map._mapSetting = {{"turn_play", moves}, {"star_2", star2}, {"star_3", star3}};
    map._mapQuest = std::move(quests);
    return map;
}

}  // namespace

// The four lowest codes with a count are played; a count of 0 asks for nothing; the points quest
// and a repeated report count down the first open quest only, never below 0.
TEST(MissionProgress, TakesFourQuestsAndCountsThemDownToZero) {
    MissionProgress progress(mission(10, {{5, 3}, {1, 2}, {10, 100}, {31, 0}, {32, 4}, {40, 9}}));
    ASSERT_EQ(progress.quests().size(), 4u);
    EXPECT_EQ(progress.quests().front().code, 1);
    EXPECT_EQ(progress.quests().back().code, 32);
    EXPECT_FALSE(progress.wants(40));

    EXPECT_TRUE(progress.subQuest(1, 5));
    EXPECT_FALSE(progress.subQuest(1, 1)) << "a done quest stays at 0";
    EXPECT_FALSE(progress.subQuest(7, 1)) << "no such quest";
    EXPECT_TRUE(progress.addPoints(60));
    EXPECT_EQ(progress.openQuests(), (std::map<int, int>{{5, 3}, {10, 40}, {32, 4}}));
    EXPECT_FALSE(progress.questsDone());
    progress.addPoints(500);
    progress.subQuest(5, 3);
    progress.subQuest(32, 4);
    EXPECT_TRUE(progress.questsDone());
    EXPECT_EQ(progress.quests().front().left, 0);
}

// What a settled move leads to, and the stars the moves left earn, each threshold on its own.
TEST(MissionProgress, EndsOnTheLastMoveOrWhenTheQuestsAreDoneWithMovesToSpare) {
    MissionProgress twoMoves(mission(2, {{3, 1}}));
    EXPECT_EQ(twoMoves.useMove(), MissionProgress::AfterMove::Play);
    EXPECT_EQ(twoMoves.useMove(), MissionProgress::AfterMove::LastMoveUsed);
    EXPECT_FALSE(twoMoves.wonAtTheEnd());
    twoMoves.subQuest(3, 1);
    EXPECT_TRUE(twoMoves.wonAtTheEnd()) << "a special fired after the last move finished it";
    EXPECT_EQ(twoMoves.useMove(), MissionProgress::AfterMove::Play) << "past the last: no end";
    EXPECT_EQ(twoMoves.movesLeft(), -1);

    MissionProgress early(mission(8, {{3, 1}}));
    early.subQuest(3, 1);
    EXPECT_EQ(early.useMove(), MissionProgress::AfterMove::QuestsDone);
    early.decide(true);
    EXPECT_EQ(early.verdict(), MissionProgress::Verdict::Won);

    struct Case {
        int movesLeft, star2, star3, stars;
    };
    for (const Case c : {Case{0, 3, 6, 1}, Case{3, 3, 6, 2}, Case{6, 3, 6, 3}, Case{1, 5, 0, 3},
                         Case{0, 0, 0, 3}}) {
        MissionProgress done(mission(c.movesLeft + 1, {}, c.star2, c.star3));
        done.useMove();
        EXPECT_EQ(done.stars(), c.stars) << c.movesLeft << " left, " << c.star2 << "/" << c.star3;
    }
}
