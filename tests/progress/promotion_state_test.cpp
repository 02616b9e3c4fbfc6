/*
 * Feeds answer texts straight into the database controller's _endRequestNewGame and checks the
 * promotion record, the loaded flag and the requesting flag that result. Requests go out through a
 * hook on WHelper, which the fixture replaces with a counter, so no network is involved. Callers
 * ask with preloadNewGame and get their callback when an answer ends the request, or at once when
 * a good record is held or nothing can be sent. The controller and WHelper outlive each test, so
 * the fixture puts their state back on both sides of it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/bridge/WHelper.h"
#include "tests/progress/ProgressTest.h"

namespace {

using tessaro::testing::ProgressTest;

// The promotion state starts over for each test: the instance lives for the whole process.
class PromotionStateTest : public ProgressTest {
  protected:
    // The counter hook goes in first because the preload below may send a request through it, and
    // the answer after that ends whatever is in flight. The count is zeroed last so that this
    // clean-up traffic is not counted in the test.
    void SetUp() override {
        ProgressTest::SetUp();
        WHelper::getInstance()->requestNewGameHook = [this] { ++requests; };
        WHelper::getInstance()->newGameListener = nullptr;
        db().preloadNewGame(nullptr);
        db()._endRequestNewGame("[{}]");  // ends any request left in flight
        forget();
        requests = 0;
    }
    // The hook holds a pointer to this fixture and the listener may refer to locals of the test,
    // while WHelper lives on, so both are dropped before the fixture is destroyed.
    void TearDown() override {
        WHelper::getInstance()->requestNewGameHook = nullptr;
        WHelper::getInstance()->newGameListener = nullptr;
        ProgressTest::TearDown();
    }
    // Back to no answer at all, as at start.
    void forget() {
        // An unreadable answer clears the loaded flag but keeps the record, while an object
        // without fields blanks the record but counts as loaded. So the blanking answer has to
        // come before the last unreadable one: ending on "[{}]" would leave the flag true.
        db()._endRequestNewGame("not json");
        db()._endRequestNewGame("[{}]");
        db()._endRequestNewGame("not json");
    }

    int requests = 0;
};

TEST_F(PromotionStateTest, TheAnswerFillsTheRecordFromItsFirstObject) {
    struct Case {
        const char* body;
        bool ok;
        StructNewGame record;
    };
    const StructNewGame full{"Name", "Play it", "https://x.example/app", "https://x.example/p.png"};
    // The first object in the array is used, so the 7 before it is passed over. A field that is
    // absent or not a text becomes empty rather than keeping its former value: name 5 and a null
    // link both give "".
    const Case cases[] = {
        {R"([{"newgame_name":"Name","newgame_content":"Play it",)"
         R"("newgame_link":"https://x.example/app","newgame_image":"https://x.example/p.png"}])",
         true, full},
        {R"([7, {"newgame_name":"Only"}, {"newgame_name":"Second"}])", true, {"Only", "", "", ""}},
        {R"([{"newgame_name":5,"newgame_content":"c","newgame_link":null}])",
         true,
         {"", "c", "", ""}},
        {"", false, full},
        {"[{\"newgame_name\":", false, full},
        {"[1, 2]", true, full},  // no object: the record stays as it was
    };
    // Each case starts from the full record, so a refused answer has something to preserve and a
    // partial one has old fields to blank. The optional tells a listener that was never called
    // from one called with false.
    for (const Case& c : cases) {
        db()._endRequestNewGame(cases[0].body);
        std::optional<bool> heard;
        WHelper::getInstance()->newGameListener = [&](bool loaded) { heard = loaded; };
        db()._endRequestNewGame(c.body);
        EXPECT_EQ(heard, std::optional<bool>(c.ok)) << c.body;
        EXPECT_EQ(db().isLoaded(), c.ok) << c.body;
        EXPECT_EQ(db().getNewGame(), c.record) << c.body;
    }
}

TEST_F(PromotionStateTest, AnAnswerThatIsNoArrayCountsOnlyWhenTheRecordWasAlreadyGood) {
    db()._endRequestNewGame(R"({"newgame_name":"Not in an array"})");
    EXPECT_FALSE(db().isLoaded());
    EXPECT_EQ(db().getNewGame().name, "");

    // Once a good answer has been read, the same kind of input reports loaded and the name stays.
    // The result depends on the state before the answer, not on the answer alone.
    db()._endRequestNewGame(R"([{"newgame_name":"Kept"}])");
    db()._endRequestNewGame("42");
    EXPECT_TRUE(db().isLoaded());
    EXPECT_EQ(db().getNewGame().name, "Kept");
}

// The server's answer is outside input: however deep it nests, reading it must not crash. An
// answer nested deeper than any the server sends counts as unreadable.
TEST_F(PromotionStateTest, ADeeplyNestedAnswerIsRefusedWithoutCrashing) {
    db()._endRequestNewGame(R"([{"newgame_name":"Kept"}])");
    // Over a million open brackets: a reader that recursed once per level with no limit would run
    // out of stack here.
    const std::size_t depth = 1024 * 1024;
    db()._endRequestNewGame(std::string(depth, '[') + std::string(depth, ']'));
    EXPECT_FALSE(db().isLoaded());
    EXPECT_EQ(db().getNewGame().name, "Kept");
    // Brackets inside texts are text, not nesting.
    db()._endRequestNewGame(R"([{"newgame_name":")" + std::string(200, '[') + R"(\"x"}])");
    // The escaped quote must not end the text either; it comes back in the name as a plain quote.
    EXPECT_TRUE(db().isLoaded());
    EXPECT_EQ(db().getNewGame().name, std::string(200, '[') + "\"x");
}

TEST_F(PromotionStateTest, TwoAsksBeforeTheAnswerSendOneRequestAndAnswerTheLast) {
    std::vector<std::string> answered;
    db().preloadNewGame(
        [&](const StructNewGame& game) { answered.push_back("first " + game.name); });
    db().preloadNewGame(
        [&](const StructNewGame& game) { answered.push_back("second " + game.name); });
    // The second ask finds a request in flight, so it replaces the waiting callback instead of
    // sending again. The exact list below also shows that the first callback is never called.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(db().isRequesting());
    db()._endRequestNewGame(R"([{"newgame_name":"Kelm"}])");
    EXPECT_EQ(answered, std::vector<std::string>{"second Kelm"});
    EXPECT_FALSE(db().isRequesting());

    // A good answer is reused: no second request.
    db().preloadNewGame(
        [&](const StructNewGame& game) { answered.push_back("third " + game.name); });
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(answered.back(), "third Kelm");
}

TEST_F(PromotionStateTest, OfflineTheCallbackGetsAnEmptyRecordAtOnce) {
    db()._endRequestNewGame(R"([{"newgame_name":"Kelm"}])");
    // A good record is already held at this point, so the empty result below shows that being
    // offline wins over reusing it.
    setNetworked(false);
    std::optional<StructNewGame> got;
    db().preloadNewGame([&](const StructNewGame& game) { got = game; });
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(got, std::optional<StructNewGame>(StructNewGame{}));
}

TEST_F(PromotionStateTest, WithNobodyToSendItTheRequestEndsEmpty) {
    WHelper::getInstance()->requestNewGameHook = nullptr;
    bool called = false;
    // With no hook there will be no answer, so the ask itself must call back and end the request.
    // If it stayed in flight, later asks would go on waiting for it.
    db().preloadNewGame([&](const StructNewGame&) { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(db().isRequesting());
    EXPECT_FALSE(db().isLoaded());
}

}  // namespace
