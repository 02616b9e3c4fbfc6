// The promotion request against an HTTP server on 127.0.0.1: the URL it sends, one request at
// a time, and what a broken or hostile server does to it (nothing but a failed request).
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/services/PromotionServer.h"
#include "game/bridge/services/RequestController.h"
#include "game/progress/DatabaseController.h"
#include "tests/bridge/ServicesTest.h"

namespace tessaro::testing {
namespace {

// The tests use this one string as the route the test server answers and as the request line they
// expect back, so a change in the path, the parameters or their order must be made here and in the
// URL table below.
const std::string kTarget = "/svtessaro/?key=pelino-quort&version=4&os=a&request=request_newgame";

class PromotionRequestTest : public ServicesTest {
  protected:
    // The base class comes first because the URL is built from its server. The controller is a
    // shared instance, so the address set here would outlast the test if TearDown did not put it
    // back.
    void SetUp() override {
        ServicesTest::SetUp();
        controller().setNewGameUrl(server.url(kTarget));
        listen();
    }
    void TearDown() override {
        // An answer may still be held back by a test that stopped early, so it is let go before
        // the base class shuts down. The listener is cleared because it holds a pointer to this
        // fixture, which is about to be destroyed.
        server.release();
        ServicesTest::TearDown();
        WHelper::getInstance()->newGameListener = nullptr;
        controller().setNewGameUrl(PromotionServer::newGameUrl());
    }
    static RequestController& controller() { return *RequestController::getInstance(); }
    // Every outcome the store reports, in order; the listener puts itself back after each.
    void listen() {
        WHelper::getInstance()->newGameListener = [this](bool loaded) {
            outcomes.push_back(loaded);
            listen();
        };
    }
    // True stands for a loaded promotion and false for a failed request. A request made offline
    // adds nothing.
    std::vector<bool> outcomes;
};

TEST(PromotionServerTest, TheNewGameUrlFromTheSettings) {
    struct Case {
        std::string host;
        std::string key;
        std::string url;
    };
    const std::string query = "/svtessaro/?key=pelino-quort&version=4&os=a&request=request_newgame";
    for (const Case& c : std::vector<Case>{
             {"", "pelino-quort", ""},
             {"promo.example:8080", "pelino-quort", "http://promo.example:8080" + query},
             {"https://promo.example/", "pelino-quort", "https://promo.example" + query},
             {"HTTP://promo.example", "pelino-quort", "HTTP://promo.example" + query},
             {"file:///etc", "pelino-quort", ""},
             {"promo.example", "a&b c#",
              "http://promo.example/svtessaro/?key=a%26b%20c%23"
              "&version=4&os=a&request=request_newgame"},
         }) {
        EXPECT_EQ(PromotionServer::newGameUrl(c.host, c.key), c.url) << c.host;
    }
    // The built-in key can be checked only where the environment does not replace it; the host
    // check below has the same condition.
    if (std::getenv("TESSARO_PROMO_KEY") == nullptr) {
        EXPECT_EQ(PromotionServer::key(), "pelino-quort");
    }
    if (std::getenv("TESSARO_PROMO_HOST") == nullptr) {
        EXPECT_EQ(PromotionServer::newGameUrl(), "") << "no promotion server unless one is set";
    }
}

TEST_F(PromotionRequestTest, TheAnswerReachesTheStoreWithEveryCharacter) {
    const std::string content = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3 \xE4\xBD\xA0\xE5\xA5\xBD";
    // A bare number stands before the object in the array, so this also checks that the record is
    // taken from the object and not simply from the first element.
    server.route(kTarget, TestHttpServer::okAnswer(
                              "[7, {\"newgame_name\":\"Other\",\"newgame_content\":\"" + content +
                                  "\",\"newgame_link\":\"market://details?id=o\","
                                  "\"newgame_image\":\"http://127.0.0.1/p.png\"}]",
                              "application/json"));
    // Capturing starts before the request, so the search for the key at the end of the test covers
    // the lines logged while it runs.
    engine::LogCapture log;
    controller().requestNewGame();
    ASSERT_TRUE(settle([] { return idle(); }));
    EXPECT_EQ(server.requests(), std::vector<std::string>{kTarget});
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    const StructNewGame& record = DatabaseController::getInstance()->getNewGame();
    EXPECT_EQ(record.name, "Other");
    EXPECT_EQ(record.content, content);
    EXPECT_EQ(record.link, "market://details?id=o");
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("pelino-quort"), std::string::npos) << line;
    }
}

TEST_F(PromotionRequestTest, RequestsWhileOneIsInFlightLeaveOneWaiting) {
    // The last argument holds the answer back until release(), which keeps the first request in
    // flight while the others are made.
    server.route(kTarget, TestHttpServer::okAnswer("[{\"newgame_name\":\"Other\"}]"), true);
    controller().requestNewGame();
    controller().requestNewGame();
    controller().requestNewGame();
    EXPECT_TRUE(controller().isBusy());
    // Of the three calls, the first is in flight, the second waits and the third is dropped as a
    // repeat of the waiting one. That is why two requests, not three, reach the server in the end.
    EXPECT_EQ(controller().getWaitingCount(), 1u);
    EXPECT_FALSE(controller()._addRequest(controller().getNewGameUrl())) << "already waiting";
    frames(10);
    EXPECT_TRUE(outcomes.empty());
    server.release();
    ASSERT_TRUE(settle([&] { return idle() && outcomes.size() == 2; }));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
}

TEST_F(PromotionRequestTest, ABrokenOrHostileServerOnlyFailsTheRequest) {
    struct Case {
        const char* what;
        std::string url;
        std::string answer;
    };
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + kTarget;
    // For "refused" and "stalled" the URL leads away from the route, so their empty answer is
    // never served. The 10 MB body is 10,485,760 opening brackets, which tests size and JSON
    // nesting at once.
    const std::vector<Case> cases = {
        {"refused", closed, ""},
        {"stalled", server.url("/stall"), ""},
        {"500", server.url(kTarget),
         "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nContent-Length: "
         "4\r\n\r\noops"},
        {"html", server.url(kTarget),
         TestHttpServer::okAnswer("<html><body>Not here</body></html>", "text/html")},
        {"10 MB", server.url(kTarget), TestHttpServer::okAnswer(std::string(10u << 20, '['))},
        {"to file://", server.url(kTarget),
         "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: file:///etc/hostname\r\n"
         "Content-Length: 0\r\n\r\n"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the check at the end means exactly one outcome, a failure, for
        // this request.
        outcomes.clear();
        server.route(kTarget, c.answer);
        controller().setNewGameUrl(c.url);
        controller().requestNewGame();
        // Frames go on at their pace while the transfer hangs or fails.
        const auto before = std::chrono::steady_clock::now();
        frames(30);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250))
            << c.what;
        // The controller must be idle before the next case, or its request would queue behind this
        // one and the outcomes would mix.
        ASSERT_TRUE(settle([] { return idle(); })) << c.what;
        EXPECT_EQ(outcomes, std::vector<bool>{false}) << c.what;
    }
}

TEST_F(PromotionRequestTest, NoServerOrNoNetworkSendsNothing) {
    host.answers["isNetworked"] = "0";
    controller().requestNewGame();
    EXPECT_FALSE(controller().isBusy());
    EXPECT_TRUE(outcomes.empty()) << "offline the store answers by itself";

    host.answers["isNetworked"] = "1";
    // An empty host gives an empty URL. The outcome is checked without waiting, so the failure has
    // to be reported within the call itself.
    controller().setNewGameUrl(PromotionServer::newGameUrl("", "pelino-quort"));
    controller().requestNewGame();
    EXPECT_FALSE(controller().isBusy());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tessaro::testing
