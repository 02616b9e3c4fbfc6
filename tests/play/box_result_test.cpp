// The result dialog on its own: its two layouts in both forms, the order of the stars, which
// lines can be filled, and when its buttons wake.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/libs/WButtonSprite.h"
#include "game/play/BoxResult.h"
#include "tests/support/EngineTest.h"

namespace tessaro::testing {
namespace {

class BoxResultTest : public EngineTest {
  protected:
    // The dialog has to be in the scene because the tests read how it changes while advance() runs
    // time.
    BoxResult* show() {
        auto* box = BoxResult::create();
        scene()->addChild(box);
        return box;
    }
    // Keeps the order of getButtons(), so comparing the result with a list checks both which
    // buttons exist and where each one stands. The tests rely on that order when they index button
    // 0.
    static std::vector<std::string> pictures(const BoxResult& box) {
        std::vector<std::string> names;
        for (const WButtonSprite* button : box.getButtons()) {
            names.push_back(button->getNormalFrameName());
        }
        return names;
    }
};

TEST_F(BoxResultTest, WonStarsAppearLeftFirstAndTheButtonsLeadOn) {
    BoxResult* box = show();
    // The first argument marks a lost mission and the second is the number of stars, so this is a
    // win with two.
    box->startShowStar(false, 2);
    box->setStarScore(12500);
    ASSERT_EQ(box->getStars().size(), 2u);
    const engine::Sprite* left = box->getStars()[0];
    const engine::Sprite* centre = box->getStars()[1];
    EXPECT_LT(left->getPositionX(), centre->getPositionX());
    // Times add up from startShowStar: at 1.55 s only the left star shows, at 1.85 s both do, at
    // 2.75 s the points show while the first button still sleeps, and at 2.85 s it takes touches.
    advance(1.55f);
    EXPECT_GT(left->getOpacity(), 0);
    EXPECT_EQ(centre->getOpacity(), 0) << "the second star comes 0.15 s later";
    advance(0.3f);
    EXPECT_GT(centre->getOpacity(), 0);
    EXPECT_EQ(pictures(*box),
              (std::vector<std::string>{"button/btn_next_level.png", "button/btn_replay.png",
                                        "button/btn_menu.png"}));
    // The points come under the stars once they have landed.
    ASSERT_NE(box->getStarScore(), nullptr);
    EXPECT_EQ(box->getStarScore()->getString(), "SCORE 12,500");
    EXPECT_EQ(box->getStarScore()->getOpacity(), 0);
    advance(0.9f);
    EXPECT_GT(box->getStarScore()->getOpacity(), 0);
    EXPECT_FALSE(box->getButtons()[0]->isTouchEnabled());
    advance(0.1f);
    EXPECT_TRUE(box->getButtons()[0]->isTouchEnabled());
}

TEST_F(BoxResultTest, ALostMissionShowsNoStarsAndOffersReplayLeaderboardAndMenu) {
    BoxResult* box = show();
    // Two stars are asked for, but the lost flag overrides the number and none is made.
    box->startShowStar(true, 2);
    EXPECT_TRUE(box->getStars().empty());
    EXPECT_EQ(pictures(*box),
              (std::vector<std::string>{"button/btn_replay_green.png", "button/btn_leaderboard.png",
                                        "button/btn_menu.png"}));
    box->setValue(1, "SCORE:", 5);  // the star layout has no lines
    EXPECT_EQ(box->getLabel(0), nullptr);
    box->setStarScore(5);  // nor a lost mission's points
    EXPECT_EQ(box->getStarScore(), nullptr);
}

TEST_F(BoxResultTest, OnlyTheTwoLinesOfTheScoreLayoutTakeValues) {
    BoxResult* box = show();
    box->startShowResult(true);
    EXPECT_EQ(box->getLabel(0)->getString(), "SCORE:");
    EXPECT_EQ(box->getLabel(2)->getString(), "HIGH:");
    box->setValue(1, "SCORE:", 1250);
    box->setValue(2, "HIGH SCORE:", 4000);
    box->setValue(3, "NOTHING:", 9);
    EXPECT_EQ(box->getLabel(1)->getString(), "1,250");
    EXPECT_EQ(box->getLabel(2)->getString(), "HIGH SCORE:");
    EXPECT_EQ(box->getLabel(3)->getString(), "4,000");
    EXPECT_EQ(box->getLabel(4), nullptr);

    int replays = 0;
    box->callbackReplay = [&] { ++replays; };
    advance(2.7f);
    ASSERT_TRUE(box->getButtons()[0]->isTouchEnabled());
    // Calls the button's function directly, past any touch handling, which is why the wake-up is
    // asserted separately just before.
    box->getButtons()[0]->getFunction()();
    box->getButtons()[1]->getFunction()();  // no leaderboard hook: nothing happens
    EXPECT_EQ(replays, 1);
}

}  // namespace
}  // namespace tessaro::testing
