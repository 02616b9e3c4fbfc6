/*
 * Drives the WHelper facade with a recording host in place of the platform and checks both
 * directions: what a call sends out, and what an answer code becomes for the game's handlers.
 * Outgoing tests call the helper and then read the recorded calls; incoming tests install handlers
 * first, feed in answers and compare what was collected. The helper is a single instance shared by
 * the tests, so the fixture empties its handler slots after each one. The last test has no
 * recording host and looks at what the default channel logs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/base/Log.h"
#include "game/bridge/WHelper.h"
#include "tests/bridge/RecordingHost.h"
#include "tests/support/EngineTest.h"

namespace tessaro::testing {
namespace {

// JNI descriptor of a Java string. Signatures are glued from it, so two texts and no result read
// "(" + kText + kText + ")V".
const std::string kText = "Ljava/lang/String;";

class BridgeFacadeTest : public EngineTest {
  protected:
    void TearDown() override {
        auto* helper = WHelper::getInstance();
        // The handlers are lambdas holding references to a test's local variables, while the
        // helper outlives the test. Left in place, a later answer would write through dangling
        // references.
        helper->videoRewardHandler = nullptr;
        helper->videoStatusHandler = nullptr;
        helper->newGameListener = nullptr;
        EngineTest::TearDown();
    }
    WHelper& helper() { return *WHelper::getInstance(); }
    RecordingHost host;
};

// One facade call and the single host call it must cause. Arguments are compared by type as well
// as value, so a text "1" does not match a number 1.
struct CallCase {
    const char* what;
    std::function<void(WHelper&)> call;
    std::string method;
    std::string signature;
    std::vector<HostArgument> arguments;
};

TEST_F(BridgeFacadeTest, EachCallReachesItsHostMethodWithItsShape) {
    // Some values change on the way: enableAdmob turns its bool into the text "1" or "0", and
    // insertTop(2, 1250) sends the board's identifier and the text "1250". The pause moment stays
    // numeric and arrives as 2 with a second number 0.
    const std::vector<CallCase> cases = {
        {"achievements screen",
         [](WHelper& h) { h.startAchievement(); },
         "showAchievement",
         "()V",
         {}},
        {"unlock",
         [](WHelper& h) { h.unlockAchievement("ach_3|ach_7"); },
         "unlockAchievement",
         "(" + kText + ")V",
         {std::string("ach_3|ach_7")}},
        {"reset", [](WHelper& h) { h.resetAchievement(); }, "resetAchievement", "()V", {}},
        {"advert", [](WHelper& h) { h.preloadAdmob(); }, "preloadAdmob", "()V", {}},
        {"adverts on",
         [](WHelper& h) { h.enableAdmob(true); },
         "setEnableAdmob",
         "(" + kText + ")V",
         {std::string("1")}},
        {"adverts off",
         [](WHelper& h) { h.enableAdmob(false); },
         "setEnableAdmob",
         "(" + kText + ")V",
         {std::string("0")}},
        {"preload video",
         [](WHelper& h) { h.preloadVideo("2"); },
         "preloadVideo",
         "(" + kText + ")V",
         {std::string("2")}},
        {"play video",
         [](WHelper& h) { h.playVideo("3"); },
         "playVideo",
         "(" + kText + ")V",
         {std::string("3")}},
        {"moment",
         [](WHelper& h) { h.actionType(ACTION_TYPE_PAUSE); },
         "actionType",
         "(II)V",
         {2, 0}},
        {"analytics",
         [](WHelper& h) { h.sendAction("start_game", "mission_12"); },
         "sendAction",
         "(" + kText + kText + ")V",
         {std::string("start_game"), std::string("mission_12")}},
        {"leaderboards", [](WHelper& h) { h.showLeaderboard(0); }, "showLeaderboard", "()V", {}},
        {"best classic",
         [](WHelper& h) { h.insertTop(2, 1250); },
         "insertTop",
         "(" + kText + kText + ")V",
         {WHelper::leaderboardIdentifier(2), std::string("1250")}},
        {"link",
         [](WHelper& h) { h.openLink("https://example.org/x"); },
         "openLink",
         "(" + kText + ")V",
         {std::string("https://example.org/x")}},
    };
    for (const CallCase& c : cases) {
        // The recorder keeps adding to its list, so without this the count of one would fail from
        // the second row on.
        host.calls.clear();
        c.call(helper());
        // Must be an ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(host.calls.size(), 1u) << c.what;
        const HostCall& call = host.calls.front();
        EXPECT_EQ(call.className, WHelperAndroid::hostClass()) << c.what;
        EXPECT_EQ(call.method, c.method) << c.what;
        EXPECT_EQ(call.signature, c.signature) << c.what;
        EXPECT_EQ(call.arguments, c.arguments) << c.what;
    }
}

TEST_F(BridgeFacadeTest, CallsThatSendNothing) {
    // Board 0 is the one that opens the leaderboard screen in the table above; these numbers are
    // dropped before reaching the host.
    helper().showLeaderboard(1);
    helper().showLeaderboard(3);
    helper().showLeaderboard(4);
    // A score must be above zero, even for a board that exists.
    helper().insertTop(2, 0);
    helper().insertTop(3, -5);
    // Here the scores are good but the boards are not: 1 and 5 lie just outside the accepted 2 to
    // 4.
    helper().insertTop(1, 900);
    helper().insertTop(5, 900);
    EXPECT_TRUE(host.calls.empty());
    // The smallest score that is sent, on the two boards the table above does not cover.
    helper().insertTop(3, 1);
    helper().insertTop(4, 1);
    ASSERT_EQ(host.calls.size(), 2u);
    // Two boards sharing an identifier would mix their scores on one leaderboard.
    EXPECT_NE(std::get<std::string>(host.calls[0].arguments[0]),
              std::get<std::string>(host.calls[1].arguments[0]));
}

TEST_F(BridgeFacadeTest, TextAnswersReadAsFlags) {
    // Only the exact text "0" means no. With no canned answer the text is empty and reads as true,
    // and so does "00" below.
    EXPECT_TRUE(helper().isNetworked()) << "a host without the method reads as connected";
    host.answers["isNetworked"] = "0";
    EXPECT_FALSE(helper().isNetworked());
    host.answers["isNetworked"] = "00";
    EXPECT_TRUE(helper().isNetworked());
    host.answers["canPlayVideo"] = "0";
    EXPECT_FALSE(helper().canPlayVideo("2"));
    EXPECT_EQ(host.calls.back().signature, "(" + kText + ")" + kText);
}

TEST_F(BridgeFacadeTest, OnlyWebAndStoreLinksOpen) {
    engine::LogCapture log;
    // The scheme is matched without regard to case, and the rest of the link is passed on.
    for (const char* link :
         {"http://example.org", "HTTPS://example.org/a?b=1", "market://details?id=kelm.other"}) {
        EXPECT_TRUE(helper().openLink(link)) << link;
    }
    // Besides foreign schemes, these cover an empty link, a scheme with nothing after it, a line
    // break inside and a leading space, which is not trimmed away.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "intent://x", "",
                             "http://", "https://a\nb", "content://x", " http://x"}) {
        EXPECT_FALSE(helper().openLink(link)) << link;
    }
    // Only the three accepted links got to the host; each of the eight refusals left one log line
    // instead.
    EXPECT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(log.count("refused to open a link"), 8);
}

TEST_F(BridgeFacadeTest, AnswersFromAnyThreadArriveOnTheMainThreadAtTheNextFrame) {
    std::vector<std::pair<int, int>> rewards;
    std::vector<std::pair<int, int>> finished;
    std::thread::id seenOn;
    helper().videoRewardHandler = [&](int kind, int amount) {
        seenOn = std::this_thread::get_id();
        rewards.emplace_back(kind, amount);
    };
    helper().videoStatusHandler = [&](int kind, int status) {
        finished.emplace_back(kind, status);
    };

    // The join makes sure both answers are posted before the checks go on, so the empty list below
    // shows that they are queued and not merely late.
    std::thread([] {
        // Code 21 carries the kind first and gives the status handler (0, 1). Code 18 carries the
        // amount before the kind, so "5", "0" reaches the reward handler as (0, 5).
        WHelper::postAnswer(21, "0", "", "", "", "");
        WHelper::postAnswer(18, "5", "0", "", "", "");
    }).join();
    EXPECT_TRUE(rewards.empty()) << "nothing happens before the next frame";
    frames(1);
    EXPECT_EQ(seenOn, std::this_thread::get_id());
    EXPECT_EQ(finished, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(rewards, (std::vector<std::pair<int, int>>{{0, 5}}));
}

TEST_F(BridgeFacadeTest, AnswerCodesAndTheirNumbers) {
    std::vector<std::pair<int, int>> rewards;
    std::vector<int> finished;
    helper().videoRewardHandler = [&](int kind, int amount) { rewards.emplace_back(kind, amount); };
    helper().videoStatusHandler = [&](int kind, int) { finished.push_back(kind); };
    struct Answer {
        int code;
        const char* a;
        const char* b;
    };
    // For code 18, kinds outside 0 to 2 are dropped, here 3 and -1. Numbers are read from their
    // leading digits, so "12abc", "2x" gives kind 2 and amount 12; a leading space is skipped and
    // 99999999999 is capped at 2147483647. Code 21 has no such range: "two" becomes 0 and "9"
    // stays 9. Codes 19 and 0 reach neither handler.
    for (const Answer& answer : std::vector<Answer>{{18, "5", "1"},
                                                    {18, "0", "0"},
                                                    {18, "7", "3"},
                                                    {18, "12abc", "2x"},
                                                    {18, "-4", "-1"},
                                                    {18, "99999999999", " 0"},
                                                    {21, "two", ""},
                                                    {21, "9", ""},
                                                    {19, "5", "0"},
                                                    {0, "", ""}}) {
        // Called directly instead of through postAnswer, so the handlers run before it returns and
        // no frame is needed.
        helper().callbackRequest(answer.code, answer.a, answer.b, "", "", "");
    }
    EXPECT_EQ(rewards,
              (std::vector<std::pair<int, int>>{{1, 5}, {0, 0}, {2, 12}, {0, 2147483647}}));
    EXPECT_EQ(finished, (std::vector<int>{0, 9}));
}

TEST_F(BridgeFacadeTest, NewGameListenerRunsOnceAndMayInstallAnother) {
    std::vector<bool> outcomes;
    helper().newGameListener = [&](bool loaded) {
        outcomes.push_back(loaded);
        // Fills the slot while the first listener is still running. The helper therefore has to
        // take a listener out before calling it; clearing the slot afterwards would lose this new
        // one.
        helper().newGameListener = [&](bool again) { outcomes.push_back(!again); };
    };
    helper().notifyNewGame(true);
    helper().notifyNewGame(true);
    // The second call ran the inner listener, which stored the negated value, false. By now the
    // slot is empty, so this third call adds nothing.
    helper().notifyNewGame(true);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

TEST(BridgeDefaultHost, WithoutAHostCallsAreLoggedAndAnswersEmpty) {
    engine::LogCapture log;
    auto* helper = WHelper::getInstance();
    helper->sendAction("end_game", "classic");
    // The default channel has no answer to give, and an empty text counts as connected.
    EXPECT_TRUE(helper->isNetworked());
    EXPECT_TRUE(log.contains("sendAction(\"end_game\", \"classic\")"));
}

}  // namespace
}  // namespace tessaro::testing
