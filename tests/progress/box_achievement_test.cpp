/*
 * Drives the achievements dialog by simulated touches over the real controller, database and text
 * table. The dialog builds its rows over several frames, so most tests go through open(), which
 * runs frames until the list is complete, and reports are made before that. A tap on a claim
 * button travels to the controller and on to the stock in the database, and comes back as a
 * changed button, badge and check mark and a call to the claimed callback. Taps need a frame or
 * two to take effect, which tapNode allows for.
 */
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/progress/AchievementController.h"
#include "game/progress/BoxAchievement.h"
#include "game/progress/DatabaseController.h"
#include "tests/progress/DialogTest.h"

namespace {

using tessaro::testing::DialogTest;

constexpr auto kFirstScore = static_cast<Achievement_Content>(0);
// The first tab holds the score kind, indexes 0 to 37, which makes 38 rows; index 38 already
// belongs to the second tab.
constexpr auto kLastScore = static_cast<Achievement_Content>(37);

class BoxAchievementTest : public DialogTest {
  protected:
    // The base must come first, as it opens the new store and loads the text table. loadContent
    // then replaces the records that the singleton controller kept from the test before.
    void SetUp() override {
        DialogTest::SetUp();
        achievements().loadContent();
    }
    static AchievementController& achievements() { return *AchievementController::getInstance(); }

    // The dialog with all its rows built.
    BoxAchievement* open() {
        auto* box = BoxAchievement::create();
        box->setClaimedCallback([this] { ++claimedCalls; });
        show(box);
        // The limit of 60 frames turns a list that never completes into a failed check instead of
        // an endless loop.
        for (int frame = 0; frame < 60 && !box->isListComplete(); ++frame) {
            frames(1);
        }
        EXPECT_TRUE(box->isListComplete());
        return box;
    }
    // Every row that reaches into the list's view is built and shown.
    static void expectRowsInViewBuilt(const BoxAchievement* box, const char* when) {
        const engine::ScrollView* list = box->getList();
        // The container moves down as a negative y, so its negation is the height, in container
        // coordinates, at which the view begins.
        const float viewBottom = -list->getInnerContainerPosition().y;
        const float viewTop = viewBottom + list->getContentSize().height;
        for (int index = 0; index <= kLastScore; ++index) {
            // Rows are stacked from the bottom with the last index lowest: at a row height of 150,
            // row 37 starts at 0 and row 0 at 5,550.
            const float bottom =
                BoxAchievement::kRowHeight * static_cast<float>(kLastScore - index);
            // Strict on both sides, so a row that merely touches an edge of the view need not be
            // built yet.
            if (bottom < viewTop && bottom + BoxAchievement::kRowHeight > viewBottom) {
                const engine::Node* row = box->getRow(static_cast<Achievement_Content>(index));
                EXPECT_TRUE(row && row->isVisible()) << "row " << index << " " << when;
            }
        }
    }
    // The row must be built and belong to the open tab; getRow gives null otherwise and this would
    // dereference it.
    static WButtonSprite* claimButton(BoxAchievement* box, Achievement_Content index) {
        return static_cast<WButtonSprite*>(
            box->getRow(index)->getChildByName(BoxAchievement::kClaimName));
    }
    // Both parts are needed: a hidden badge fails even if its label still carries the right
    // number.
    static bool badgeShows(BoxAchievement* box, int tab, const std::string& count) {
        return box->getTabBadge(tab)->isVisible() &&
               box->getTabBadgeLabel(tab)->getString() == count;
    }

    int claimedCalls = 0;
};

TEST_F(BoxAchievementTest, OpensOnTheFirstTabWithItsRowsFirstIndexHighest) {
    auto* box = open();
    EXPECT_EQ(box->getTabId(), 1);
    // 38 rows of 150 make 5,700. Rows are placed by their centres, so the last sits at 75 and the
    // first at 5,625.
    const float rowsHeight = 38 * BoxAchievement::kRowHeight;
    EXPECT_FLOAT_EQ(box->getList()->getInnerContainerSize().height, rowsHeight);
    EXPECT_FLOAT_EQ(box->getRow(kLastScore)->getPositionY(), 75);
    EXPECT_FLOAT_EQ(box->getRow(kFirstScore)->getPositionY(), rowsHeight - 75);
    EXPECT_EQ(box->getRow(static_cast<Achievement_Content>(38)), nullptr);
    EXPECT_EQ(box->getSummaryLabel()->getString(), "0/63");
    for (int tab = 1; tab <= 4; ++tab) {
        EXPECT_FALSE(box->getTabBadge(tab)->isVisible()) << tab;
    }
}

TEST_F(BoxAchievementTest, RowsOutOfViewFollowOverTheFirstFramesBeforeTheyCanShow) {
    auto* box = BoxAchievement::create();
    // Checked before the dialog is on the scene or a frame has run: creating it must already build
    // what the opening view shows.
    expectRowsInViewBuilt(box, "on opening");
    EXPECT_EQ(box->getRow(kLastScore), nullptr) << "the bottom of the list waits";
    show(box);
    // A finger flicks the list up at once: what comes into view is there in every frame.
    const engine::Vec2 from = deviceCentre(box->getList());
    const float top = box->getList()->getInnerContainerPosition().y;
    touchDown(from);
    // The finger moves 60 device units a frame, 720 in all, and the rows are checked after each
    // frame, since a gap could last for just one of them.
    for (int frame = 1; frame <= 12; ++frame) {
        touchMove(from + engine::Vec2(0, 60.0f * static_cast<float>(frame)));
        frames(1);
        expectRowsInViewBuilt(box, "while dragged");
    }
    touchUp(from + engine::Vec2(0, 720));
    EXPECT_GT(box->getList()->getInnerContainerPosition().y, top + 300) << "the list moved";
    // After the release the list may coast on, so rows can still come into view and are checked
    // for 30 more frames.
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        expectRowsInViewBuilt(box, "while the list runs on");
    }
    ASSERT_TRUE(box->isListComplete());
    for (int index = 0; index <= kLastScore; ++index) {
        EXPECT_NE(box->getRow(static_cast<Achievement_Content>(index)), nullptr) << index;
    }
}

TEST_F(BoxAchievementTest, AnotherTabListsItsOwnRowsAndStandsOut) {
    auto* box = open();
    box->changeTab(3);
    // Waits just past the tab animation, so the scales and positions below are the final ones.
    advance(BoxAchievement::kTabSeconds + 0.05f);
    EXPECT_EQ(box->getRow(kFirstScore), nullptr);
    // The third tab holds 48 to 54, seven rows: the last has its centre at 75 and the first six
    // rows higher, at 975.
    EXPECT_FLOAT_EQ(box->getRow(static_cast<Achievement_Content>(54))->getPositionY(), 75);
    EXPECT_FLOAT_EQ(box->getRow(static_cast<Achievement_Content>(48))->getPositionY(),
                    75 + 6 * 150);
    for (int tab = 1; tab <= 4; ++tab) {
        WButtonSprite* button = box->getTabButton(tab);
        EXPECT_FLOAT_EQ(button->getScale(), tab == 3 ? 1.0f : BoxAchievement::kSmallTabScale);
        EXPECT_EQ(button->getNormalFrameName().ends_with(tab == 3 ? "_on.png" : "_off.png"), true)
            << tab;
    }
    // The tabs stay closed up: each starts where the one before it ends.
    for (int tab = 2; tab <= 4; ++tab) {
        // Bounding boxes include the scale, so this holds only if the tabs are laid out by their
        // shrunken widths.
        const engine::Rect before = box->getTabButton(tab - 1)->getBoundingBox();
        const engine::Rect next = box->getTabButton(tab)->getBoundingBox();
        EXPECT_NEAR(before.getMaxX(), next.getMinX(), 0.01f) << tab;
    }
}

TEST_F(BoxAchievementTest, BadgesCountClaimableRewardsAndFollowAClaim) {
    achievements().addAction(ACHIEVEMENT_TYPE_SPECIAL_ITEM, 3);  // three in tab 2
    auto* box = open();
    EXPECT_TRUE(badgeShows(box, 2, "3"));
    for (int tab : {1, 3, 4}) {
        EXPECT_FALSE(box->getTabBadge(tab)->isVisible()) << tab;
    }
    EXPECT_EQ(box->getSummaryLabel()->getString(), "3/63");
    // Two digits still sit inside the little badge, as on the gift buttons.
    box->getTabBadgeLabel(2)->setString("13");
    const engine::Label* label = box->getTabBadgeLabel(2);
    // An empty label would pass the width limit below without proving anything, so it must have a
    // width first.
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_LE(label->getContentSize().width * label->getScale(),
              box->getTabBadge(2)->getContentSize().width);
    box->getTabBadgeLabel(2)->setString("3");

    // The rows of tab 2 exist only while that tab is open, so it has to be chosen before its claim
    // button can be looked up.
    tapNode(box->getTabButton(2));
    EXPECT_EQ(box->getTabId(), 2);
    const auto first = static_cast<Achievement_Content>(38);
    tapNode(claimButton(box, first));
    EXPECT_TRUE(badgeShows(box, 2, "2"));
    EXPECT_EQ(achievements().getRewardCount(-1), 2);
    EXPECT_EQ(claimedCalls, 1) << "the screen below is asked to refresh its badge";
    EXPECT_EQ(box->getSummaryLabel()->getString(), "3/63") << "claimed still counts as done";
}

TEST_F(BoxAchievementTest, AClaimPaysItsRewardOnceAndShowsTheCheck) {
    int announced = 0;
    // The hook refers to a local of this test; the fixture's teardown takes it out again, so it
    // can't be called once the local is gone.
    db().setSpecialAddedHook([&] { ++announced; });
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 1900);
    auto* box = open();
    WButtonSprite* claim = claimButton(box, kFirstScore);
    EXPECT_EQ(claim->getNormalFrameName(), "button/btn_claim_on.png");
    engine::Node* row = box->getRow(kFirstScore);
    engine::Node* check = nullptr;
    // The check mark is a grandchild of the row, so each child is searched in turn and the first
    // match is kept.
    for (engine::Node* child : row->getChildren()) {
        check = check ? check : child->getChildByName(BoxAchievement::kCheckName);
    }
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isVisible());

    tapNode(claim);
    EXPECT_EQ(db().getSpecialCount(), 1);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(claim->getNormalFrameName(), "button/btn_claim_off.png");
    // The button is tapped where it stands, now with its off picture; the stock and the single
    // unlock call show that the press had no effect.
    tapNode(claim);
    EXPECT_EQ(db().getSpecialCount(), 1) << "a second press pays nothing";
    EXPECT_EQ(callsTo("unlockAchievement").size(), 1u);
}

TEST_F(BoxAchievementTest, AClaimButtonScrolledOutOfTheListClaimsNothing) {
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 10000000);  // all 38 done
    auto* box = open();
    // The list shows its top: the last score row lies far below the visible area.
    WButtonSprite* hidden = claimButton(box, kLastScore);
    // The button is built and has a place on screen, but outside the list's view, so the touch
    // lands where the player sees no button.
    tapNode(hidden);
    EXPECT_EQ(db().getSpecialCount(), 0);
    EXPECT_FALSE(achievements().getAchievement().at(kLastScore).claimed);

    // The counterpart: the same tap on a row in view does claim, so the refusal above comes from
    // the position and not from the tap itself.
    tapNode(claimButton(box, kFirstScore));
    EXPECT_TRUE(achievements().getAchievement().at(kFirstScore).claimed);
}

TEST_F(BoxAchievementTest, TheListDragsFromAClaimButtonWithoutClaiming) {
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 1900);
    auto* box = open();
    WButtonSprite* claim = claimButton(box, kFirstScore);
    const engine::Vec2 before = box->getRow(kFirstScore)->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 from = deviceCentre(claim);
    // The drag starts on an enabled claim button, so the list has to take the touch over from it;
    // letting go must not count as a press.
    drag(from, from + engine::Vec2(0, 300), 0.3f);
    advance(1.0f);
    EXPECT_FALSE(achievements().getAchievement().at(kFirstScore).claimed);
    EXPECT_GT(box->getRow(kFirstScore)->convertToWorldSpace(engine::Vec2()).y, before.y + 50)
        << "the list followed the finger";
}

TEST_F(BoxAchievementTest, RowsShowEachState) {
    // Index 3 wants 3,200, so 2,800 leaves it open. Claiming 0 and marking 2 as pending then gives
    // one row in each of the four states.
    achievements().addAction(ACHIEVEMENT_TYPE_SCORE, 2800);  // 0, 1 and 2 done
    achievements().getReward(kFirstScore);
    achievements().progressAchievement(static_cast<Achievement_Content>(2), true);
    auto* box = open();
    struct Case {
        int index;
        const char* picture;
        bool reacts;
        std::uint8_t opacity;
    };
    const Case cases[] = {
        {0, "button/btn_claim_off.png", false, 255},  // claimed
        {1, "button/btn_claim_on.png", true, 255},    // ready to claim
        {2, "button/btn_claim_on.png", false, 150},   // waiting for the game service
        {3, "button/btn_claim_off.png", false, 255},  // not done yet
    };
    // The picture alone doesn't tell the state: rows 1 and 2 share the "on" picture, and only
    // touch and opacity set the waiting one apart.
    for (const Case& c : cases) {
        WButtonSprite* claim = claimButton(box, static_cast<Achievement_Content>(c.index));
        EXPECT_EQ(claim->getNormalFrameName(), c.picture) << c.index;
        EXPECT_EQ(claim->isTouchEnabled(), c.reacts) << c.index;
        EXPECT_EQ(claim->getOpacity(), c.opacity) << c.index;
    }
    // The best report so far against the target, for one still open.
    auto* progress = static_cast<WLabel*>(box->getRow(static_cast<Achievement_Content>(3))
                                              ->getChildByName(BoxAchievement::kProgressName));
    // The open row shows the best report in full, 2,800, because it lies below the target and
    // isn't capped.
    EXPECT_EQ(progress->getString(), "2,800 / 3,200");
}

TEST_F(BoxAchievementTest, TheCloseButtonCallsTheHost) {
    int closed = 0;
    auto* box = open();
    // A count rather than a flag, so that a tap that fires the callback twice fails too.
    box->setCloseCallback([&] { ++closed; });
    tapNode(box->getCloseButton());
    EXPECT_EQ(closed, 1);
}

}  // namespace
