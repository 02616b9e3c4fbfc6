/*
 * Drives a view of three pages by simulated drags and by direct calls, and checks which page it
 * settles on and where its inner container stands. Time passes only when a test advances it, so a
 * glide can be looked at midway and at its end. The last test covers the row of dots that follows
 * the current page.
 */
#include <gtest/gtest.h>

#include "engine/scene/PageIndicator.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/UiFiles.h"
#include "tests/ui/ViewTouches.h"

namespace {

using engine::PageView;
using engine::Vec2;
using tessaro::testing::designDrag;

// Three pages 400 wide in a view at the origin.
class PageViewTest : public tessaro::testing::EngineTest {
  protected:
    // The base class goes first because scene() is needed below. The pages are given no size of
    // their own; they take the view's.
    void SetUp() override {
        EngineTest::SetUp();
        pages = PageView::create();
        pages->setContentSize(engine::Size(400, 300));
        for (int i = 0; i < 3; ++i) {
            pages->addPage(engine::Node::create());
        }
        scene()->addChild(pages);
    }

    // Later pages are reached by moving the container left, so page n is on show at -400 * n.
    float innerX() const { return pages->getInnerContainerPosition().x; }

    PageView* pages = nullptr;
};

TEST_F(PageViewTest, PagesLieSideBySide) {
    ASSERT_EQ(pages->getPages().size(), 3u);
    // The third page starts after two widths, 2 * 400 = 800, and three widths make the 1200 of the
    // container.
    EXPECT_FLOAT_EQ(pages->getPage(2)->getPositionX(), 800);
    EXPECT_EQ(pages->getPage(2)->getContentSize(), engine::Size(400, 300));
    EXPECT_FLOAT_EQ(pages->getInnerContainerSize().width, 1200);
}

TEST_F(PageViewTest, ReleaseSettlesOnAPage) {
    struct Case {
        const char* what;
        float dragBy;  // to the right; negative drags left, towards later pages
        int frames;
        int page;
    };
    // Half a page is 200. A drag of 240 over 60 frames passes it and turns the page, while 120
    // falls back. Only 60 in 3 frames turns it too, because 20 a frame is fast enough for a flick.
    // The last row pulls towards a page that does not exist.
    const Case cases[] = {
        {"slow, past half", -240, 60, 1},
        {"slow, short", -120, 60, 0},
        {"quick, short flick", -60, 3, 1},
        {"right from the first page", 150, 20, 0},
    };
    for (const Case& c : cases) {
        pages->setCurrentPageIndex(0);
        designDrag(Vec2(300, 150), Vec2(300 + c.dragBy, 150), c.frames);
        advance(0.5f);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page) << c.what;
        EXPECT_FLOAT_EQ(innerX(), -400.0f * static_cast<float>(c.page)) << c.what;
    }
}

TEST_F(PageViewTest, ScrollToPageGlidesClampsAndReports) {
    int reported = 0;
    pages->setPageChangedCallback([&reported](PageView*) { ++reported; });
    pages->scrollToPage(2);
    advance(0.1f);
    EXPECT_GT(innerX(), -800);  // still on the way
    advance(0.4f);
    EXPECT_FLOAT_EQ(innerX(), -800);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // Index 9 is clamped to 2, which is already current, so the callback is not called a second
    // time.
    pages->scrollToPage(9);
    advance(0.5f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(reported, 1);
    // Removing the last page while it is current moves the view back to the new last one, at -400.
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(innerX(), -400);
}

TEST_F(PageViewTest, IndicatorMarksTheCurrentPageWithItsPicture) {
    tessaro::testing::UiFiles files;
    files.writePicture("dot.png", 12, 12);
    pages->setIndicatorEnabled(true);
    pages->setIndicatorIndexNodesTexture(files.path("dot.png"));
    pages->setIndicatorIndexNodesColor(engine::Color3B(0, 0, 255));
    pages->setIndicatorSelectedIndexColor(engine::Color3B(255, 0, 0));
    engine::PageIndicator* dots = pages->getIndicator();
    // The dots are there although the pages were added before the indicator was switched on.
    ASSERT_EQ(dots->getChildrenCount(), 3u);
    // Once a picture is set, a dot is a sprite; the cast gives null for a dot of another kind.
    auto* first = dynamic_cast<engine::Sprite*>(dots->getDot(0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getTexture(), nullptr);

    pages->setCurrentPageIndex(1);
    EXPECT_EQ(dots->getDot(1)->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(dots->getDot(0)->getColor(), engine::Color3B(0, 0, 255));
    EXPECT_LT(dots->getDot(0)->getOpacity(), dots->getDot(1)->getOpacity());
    // A new page brings a new dot but must not move the selection off page 1.
    pages->addPage(engine::Node::create());
    EXPECT_EQ(dots->getChildrenCount(), 4u);
    EXPECT_EQ(dots->getSelectedIndex(), 1);
}

}  // namespace
