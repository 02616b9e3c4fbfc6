// The preview's score plate: a shown number never jumps, it counts to each new score.
#include <gtest/gtest.h>

#include "app/desktop/PreviewScore.h"
#include "engine/base/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using tessaro::desktop::PreviewScore;

class PreviewScoreTest : public tessaro::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        score = PreviewScore::create();
        scene()->addChild(score);
    }
    PreviewScore* score = nullptr;
    engine::LogCapture quiet;  // no pictures here
};

TEST_F(PreviewScoreTest, CountsFromWhatIsShownAndLandsOnTheScore) {
    score->setScore(100);
    EXPECT_EQ(score->getShownScore(), 0);
    advance(PreviewScore::kCountSeconds / 2);
    const int halfway = score->getShownScore();
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 70);

    // New points mid-count carry on from the number on show, never back to 0 or up to 100.
    score->setScore(200);
    frames(1);
    EXPECT_GE(score->getShownScore(), halfway);
    EXPECT_LT(score->getShownScore(), 100);
    advance(PreviewScore::kCountSeconds);
    EXPECT_EQ(score->getShownScore(), 200);
    EXPECT_EQ(score->getScore(), 200);

    score->reset();
    EXPECT_EQ(score->getShownScore(), 0);
    advance(PreviewScore::kCountSeconds);
    EXPECT_EQ(score->getShownScore(), 0);
}

}  // namespace
