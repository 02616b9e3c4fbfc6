/*
 * Drags, flicks and scrolls a list that is taller than its window, and checks where the inner
 * container ends up. Its y is -600 with the top of the list on show and 0 with the bottom, so a
 * finger moving up raises it. The tests go through plain dragging, bouncing at an end, gliding
 * after release, sharing touches with children, ignored touches and the scroll bar. Time moves
 * only through the drags and advance().
 */
#include <gtest/gtest.h>

#include "engine/core/EventListener.h"
#include "engine/scene/ScrollView.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/ViewTouches.h"

namespace {

using engine::ScrollView;
using engine::Vec2;
using tessaro::testing::designDrag;

// A 200 × 300 window at (100, 100) onto a list 900 high: 600 of travel.
class ScrollViewTest : public tessaro::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        view = ScrollView::create();
        view->setPosition(100, 100);
        view->setContentSize(engine::Size(200, 300));
        view->setInnerContainerSize(engine::Size(200, 900));
        scene()->addChild(view);
    }

    float innerY() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndFollowsAVerticalDrag) {
    EXPECT_FLOAT_EQ(innerY(), -600);
    // Without this the list would glide on after the release, and the exact -500 could not be
    // expected.
    view->setInertiaScrollEnabled(false);
    designDrag(Vec2(200, 150), Vec2(260, 250), 10);  // up 100 (and sideways, which is ignored)
    EXPECT_FLOAT_EQ(innerY(), -500);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
    // 100 of the 600 travelled is a sixth, or about 16.67 percent.
    EXPECT_NEAR(view->getScrolledPercent(), 100.0f / 6, 0.01);
}

TEST_F(ScrollViewTest, DragPastAnEndBouncesBackOnlyWhenBounceIsOn) {
    struct Case {
        bool bounce;
        float lowestWhileHeld;  // how far below the top position the list went
    };
    // Past the end the list follows at half the finger's distance, so pulling 100 gives -600 - 50
    // = -650. With bounce off it does not leave -600.
    for (const Case& c : {Case{true, -650}, Case{false, -600}}) {
        view->jumpToTop();
        view->setBounceEnabled(c.bounce);
        float lowest = 0;
        // The overshoot is gone once the list has sprung back, so the lowest point is recorded on
        // the way.
        view->setScrollCallback([&lowest](ScrollView* v) {
            lowest = std::min(lowest, v->getInnerContainerPosition().y);
        });
        designDrag(Vec2(200, 350), Vec2(200, 250), 10);            // pull the top down by 100
        EXPECT_NEAR(lowest, c.lowestWhileHeld, 0.01) << c.bounce;  // halfway past the end
        advance(0.5f);
        EXPECT_FLOAT_EQ(innerY(), -600) << c.bounce;
        EXPECT_FALSE(view->isAutoScrolling());
        // The callback refers to a local of this loop pass and has to be taken off before that
        // variable is gone.
        view->setScrollCallback(nullptr);
    }
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndStopsInsideTheList) {
    view->setBounceEnabled(true);
    designDrag(Vec2(200, 150), Vec2(200, 250), 4);  // 100 in 4 frames: 1500 per second
    float released = innerY();
    // The finger is already up, so movement from here on is the glide alone.
    advance(0.2f);
    EXPECT_GT(innerY(), released + 50);
    advance(3.0f);
    EXPECT_FALSE(view->isAutoScrolling());
    // Bounce is on, so the list may overshoot on the way; after 3 seconds it must have come to
    // rest between the two ends.
    EXPECT_LE(innerY(), 0);
    EXPECT_GE(innerY(), -600);
}

TEST_F(ScrollViewTest, ChildrenThatDoNotSwallowStillLetTheListDrag) {
    struct Case {
        bool swallow;
        float expected;
    };
    for (const Case& c : {Case{false, -500}, Case{true, -600}}) {
        view->jumpToTop();
        view->setInertiaScrollEnabled(false);
        auto* row = engine::Node::create();
        row->setContentSize(engine::Size(200, 100));
        // With the container at -600 and the view at 100, this puts the row between 100 and 200 in
        // the scene, right under the touch at y 150.
        row->setPosition(0, 600);  // the first row on show
        view->addChild(row);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(c.swallow);
        int began = 0;
        // Returning true claims the touch. The row gets it in both cases; the swallow flag decides
        // whether the list may use it as well.
        listener->onTouchBegan = [&began](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, row);
        // A child added to the view is handed on to the inner container, which is why it scrolls
        // with the list.
        EXPECT_EQ(row->getParent(), view->getInnerContainer());
        designDrag(Vec2(200, 150), Vec2(200, 250), 10);
        EXPECT_EQ(began, 1) << c.swallow;
        EXPECT_FLOAT_EQ(innerY(), c.expected) << c.swallow;
        // Taken out so the next case does not find this row and its listener still under the
        // finger.
        view->removeChild(row);
    }
}

TEST_F(ScrollViewTest, TouchesOutsideTheWindowOrOnAHiddenViewAreIgnored) {
    view->setInertiaScrollEnabled(false);
    designDrag(Vec2(50, 150), Vec2(50, 250), 10);  // left of the window
    EXPECT_FLOAT_EQ(innerY(), -600);
    // The parent is hidden, not the view itself, so visibility has to be checked up through the
    // ancestors.
    view->getParent()->setVisible(false);
    designDrag(Vec2(200, 150), Vec2(200, 250), 10);
    EXPECT_FLOAT_EQ(innerY(), -600);
}

TEST_F(ScrollViewTest, ScrollBarShowsTheWindowsShareAndPlace) {
    view->setScrollBarWidth(8);
    view->setScrollBarColor(engine::Color3B(255, 255, 255));
    view->setScrollBarOpacity(255);
    ASSERT_TRUE(view->isScrollBarShown());
    engine::Node* bar = nullptr;
    for (auto* child : view->getChildren()) {
        // The inner container sits inside another child of the view; the child that is not this
        // holder is the bar.
        if (child != view->getInnerContainer()->getParent()) {
            bar = child;
        }
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getOpacity(), 255);
    // A third of the content is on show: the bar is a third of the window, at its right edge.
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 8);
    // 300 of 900 on show gives a third of 300, or 100. The bar's left edge is at 200 - 8 = 192,
    // and at the top of the list its lower edge is at 300 - 100 = 200.
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 100);
    EXPECT_FLOAT_EQ(bar->getPositionX(), 192);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 200);  // at the top
    view->scrollToBottom(0.3f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(innerY(), 0);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 0);

    // A size smaller than the window is raised to it, so the height asked for as 100 reads back as
    // 300.
    view->setInnerContainerSize(engine::Size(200, 100));  // fits: nothing to scroll
    EXPECT_FALSE(view->isScrollBarShown());
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 300);
}

}  // namespace
