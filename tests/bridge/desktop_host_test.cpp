/*
 * Checks the host that takes the phone's place in the desktop program, driven through WHelper as
 * the game drives it. DesktopHost::install sets the channel, listen() hooks the two video
 * handlers, and what they receive collects as text in `answers`. Video answers arrive in game
 * time, so a test has to install, listen, play and then advance the clock before it looks.
 */
#include <gtest/gtest.h>

#include "app/desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/WHelperAndroid.h"
#include "tests/support/EngineTest.h"

namespace tessaro::testing {
namespace {

using desktop::DesktopHost;

class DesktopHostTest : public EngineTest {
  protected:
    // The handlers hold `this` and sit in an object that outlives the fixture, so they and the
    // channel are taken out before the engine closes.
    void TearDown() override {
        WHelper::getInstance()->videoRewardHandler = nullptr;
        WHelper::getInstance()->videoStatusHandler = nullptr;
        WHelperAndroid::getInstance()->setChannel(nullptr);
        EngineTest::TearDown();
    }
    void listen() {
        WHelper::getInstance()->videoStatusHandler = [this](int kind, int status) {
            answers.push_back("finished " + std::to_string(kind) + " " + std::to_string(status));
        };
        WHelper::getInstance()->videoRewardHandler = [this](int kind, int amount) {
            answers.push_back("reward " + std::to_string(kind) + " " + std::to_string(amount));
        };
    }
    std::vector<std::string> answers;
};

// Both videos start together. Nothing may arrive by 1.9 s; by 2.1 s both have, in the order
// played, each with its finish before its reward.
TEST_F(DesktopHostTest, AVideoPaysAfterTwoSecondsOfGameTime) {
    DesktopHost::install(false);
    listen();
    auto* helper = WHelper::getInstance();
    EXPECT_TRUE(helper->isNetworked());
    EXPECT_TRUE(helper->canPlayVideo(videoCode(VIDEO_FREE_GOLD)));
    helper->playVideo(videoCode(VIDEO_FREE_GOLD));
    helper->playVideo(videoCode(VIDEO_FREE_HEALTH));
    advance(1.9f);
    EXPECT_TRUE(answers.empty());
    advance(0.2f);
    const auto reward = std::to_string(DesktopHost::kVideoReward);
    EXPECT_EQ(answers, (std::vector<std::string>{"finished 0 1", "reward 0 " + reward,
                                                 "finished 2 1", "reward 2 " + reward}));
}

TEST_F(DesktopHostTest, OfflineThereIsNoNetworkAndNoVideo) {
    DesktopHost::install(true);
    listen();
    engine::LogCapture log;
    auto* helper = WHelper::getInstance();
    EXPECT_FALSE(helper->isNetworked());
    EXPECT_FALSE(helper->canPlayVideo(videoCode(VIDEO_FREE_GOLD)));
    helper->playVideo(videoCode(VIDEO_FREE_GOLD));
    helper->unlockAchievement("ach_4");
    helper->insertTop(3, 880);
    // Longer than the two seconds a video takes online, so a late answer would be caught too.
    advance(3);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(log.contains("host: unlockAchievement(\"ach_4\")"));
    EXPECT_TRUE(
        log.contains("host: insertTop(\"" + WHelper::leaderboardIdentifier(3) + "\", \"880\")"));
}

TEST_F(DesktopHostTest, TheGameServiceScreensOpenTheViewsGiven) {
    std::vector<std::string> shown;
    DesktopHost::install(false, {.achievements = [&] { shown.push_back("achievements"); },
                                 .leaderboard = [&] { shown.push_back("leaderboard"); }});
    // Each request must open its own view once, in this order.
    WHelper::getInstance()->startAchievement();
    WHelper::getInstance()->showLeaderboard(0);
    EXPECT_EQ(shown, (std::vector<std::string>{"achievements", "leaderboard"}));
}

}  // namespace
}  // namespace tessaro::testing
