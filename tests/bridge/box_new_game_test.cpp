// The promotion dialog and the rewarded videos, through the real store and the dialog's own
// buttons.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/services/BoxNewGame.h"
#include "game/bridge/services/VideoController.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WSprite.h"
#include "game/progress/DatabaseController.h"
#include "tests/bridge/ServicesTest.h"

namespace tessaro::testing {
namespace {

// Each test gets a new dialog in the scene. What the dialog asks of the platform shows up in the
// inherited `host.calls`, and the tests read it back through callsTo.
class BoxNewGameTest : public ServicesTest {
  protected:
    void SetUp() override {
        // The base goes first, so the store, the search paths and the transfer limits are in place
        // before the dialog is created.
        ServicesTest::SetUp();
        box = BoxNewGame::create();
        scene()->addChild(box);
    }
    // The play button's tap, as the button runs it.
    void pressPlay() {
        // Runs the button's stored function directly, with no touch or hit test, so a hidden
        // button would run as well.
        box->getPlayButton()->getFunction()();
        frames(1);
    }
    // Returns the described calls in the order they were made. Comparing the whole list therefore
    // checks the arguments and also that there was no second call.
    std::vector<std::string> callsTo(const std::string& method) const {
        std::vector<std::string> found;
        for (const HostCall& call : host.calls) {
            if (call.method == method) {
                found.push_back(call.describe());
            }
        }
        return found;
    }
    BoxNewGame* box = nullptr;
};

// One dialog takes the records in turn, so each row also has to overwrite what the row before
// left.
TEST_F(BoxNewGameTest, ARecordFillsTheDialog) {
    struct Case {
        const char* what;
        StructNewGame record;
        bool picture;
        bool play;
        std::uint8_t text;
    };
    // The name decides about the picture and the link about the play button, each on its own. The
    // third row has a picture address but no name, so the picture must stay hidden.
    const std::vector<Case> cases = {
        {"everything", {"Other", "Play it", "https://example.org/o", ""}, true, true, 255},
        {"no link", {"Other", "Play it", "", ""}, true, false, 255},
        {"no name",
         {"", "Play it", "https://example.org/o", "http://127.0.0.1/x.png"},
         false,
         true,
         255},
        {"nothing (offline)", {}, false, false, 255},
    };
    for (const Case& c : cases) {
        // Starting each row with a hidden placeholder means that a picture seen or cleared
        // afterwards is the work of setInformation, not a leftover.
        box->getPicture()->setFrame(BoxNewGame::kPlaceholder);
        box->getPicture()->setVisible(false);
        box->setInformation(c.record);
        advance(0.4f);
        EXPECT_EQ(box->getText()->getString(), c.record.content) << c.what;
        EXPECT_EQ(box->getText()->getOpacity(), c.text) << c.what;
        EXPECT_EQ(box->getPlayButton()->isVisible(), c.play) << c.what;
        EXPECT_EQ(box->getPicture()->isVisible(), c.picture) << c.what;
        if (c.record.name.empty()) {
            EXPECT_EQ(box->getPicture()->getimageNameNow(), "") << "the picture is cleared";
        }
    }
    EXPECT_TRUE(server.requests().empty()) << "an empty name downloads nothing";
}

// What the server sends may be far longer than the box: it stays inside it, cut with "...".
TEST_F(BoxNewGameTest, ALongTextStaysInsideItsBox) {
    // Ordinary words with spaces to break at: 2000 times ten characters.
    std::string words;
    while (words.size() < 20000) {
        words += "promotion ";
    }
    // The opposite case, with no space to break at: each round adds a right-to-left mark and an
    // emoji, 3 + 4 bytes in UTF-8, so a cut by bytes could split a character.
    std::string emoji;
    for (int i = 0; i < 1500; ++i) {
        emoji += "\u200f\U0001F600";
    }
    const engine::Rect panel = box->getBackground()->getBoundingBox();
    for (const std::string& content : {words, emoji}) {
        box->setInformation({"Other", content, "", ""});
        advance(0.4f);
        const WLabel* text = box->getText();
        // Fatal on purpose, because the next check takes the last line and needs one to exist.
        ASSERT_EQ(text->getLines().size(), 4u);
        EXPECT_EQ(text->getLines().back().text.substr(text->getLines().back().text.size() - 3),
                  "...");
        EXPECT_LE(text->getContentSize().width, 500.0f);
        EXPECT_LE(text->getContentSize().height, 4 * text->getLineHeight() + 1);
        const engine::Rect shown = text->getBoundingBox();
        EXPECT_GE(shown.getMinX(), 0.0f);
        EXPECT_LE(shown.getMaxX(), panel.size.width);
        // Heights grow upwards here: the text has to lie above the button's top edge and below the
        // picture's bottom edge.
        EXPECT_GE(shown.getMinY(), box->getPlayButton()->getBoundingBox().getMaxY());
        EXPECT_LE(shown.getMaxY(), box->getPicture()->getBoundingBox().getMinY());
    }
}

// The press decides: a refused link makes no openLink call and leaves one log line instead.
TEST_F(BoxNewGameTest, ThePlayButtonOpensOnlyWebAndStoreLinks) {
    struct Case {
        std::string link;
        bool opens;
    };
    for (const Case& c : std::vector<Case>{{"market://details?id=kelm.other", true},
                                           {"https://example.org/other", true},
                                           {"javascript:alert(1)", false},
                                           {"file:///data/data/x", false}}) {
        // The calls are cleared and a new log capture opened for each row, so the counts below
        // belong to one press.
        host.calls.clear();
        engine::LogCapture log;
        box->setInformation({"Other", "", c.link, ""});
        pressPlay();
        if (c.opens) {
            EXPECT_EQ(callsTo("openLink"),
                      std::vector<std::string>{"openLink(\"" + c.link + "\")"});
            EXPECT_EQ(callsTo("sendAction"),
                      std::vector<std::string>{"sendAction(\"adver_click\", \"" + c.link + "\")"});
        } else {
            EXPECT_TRUE(callsTo("openLink").empty()) << c.link;
            EXPECT_EQ(log.count("refused to open a link"), 1) << c.link;
        }
    }
}

// The question falls between 0.25 s and 0.35 s after showing. The offline answer is empty and
// wipes the record set beforehand, so the vanishing play button is the sign that the box has
// asked.
TEST_F(BoxNewGameTest, ShowingTheBoxAsksForThePromotionAfterAMoment) {
    host.answers["isNetworked"] = "0";  // the store answers offline at once, with nothing
    box->setInformation({"Other", "Play it", "https://example.org/o", ""});
    box->setVisible(true);
    advance(0.25f);
    EXPECT_TRUE(box->getPlayButton()->isVisible()) << "not asked yet";
    advance(0.1f);
    EXPECT_FALSE(box->getPlayButton()->isVisible());
    EXPECT_EQ(box->getText()->getString(), "");

    // Shown and hidden again within the same frame. Waiting 0.5 s goes past the moment of asking,
    // and the button's own flag must still be set although the box around it is hidden.
    box->setInformation({"Other", "Play it", "https://example.org/o", ""});
    box->setVisible(true);
    box->setVisible(false);
    advance(0.5f);
    EXPECT_TRUE(box->getPlayButton()->isVisible()) << "hidden before it asked: no question";
}

TEST_F(BoxNewGameTest, TheCloseButtonRunsTheCloseCallback) {
    int closed = 0;
    // The factory takes the close callback and makes a dialog of its own; the one from SetUp plays
    // no part.
    auto factory = BoxNewGame::dialogFactory();
    auto* made = static_cast<BoxNewGame*>(factory([&closed] { ++closed; }));
    scene()->addChild(made);
    made->getCloseButton()->getFunction()();
    EXPECT_EQ(closed, 1);
}

TEST_F(BoxNewGameTest, VideoAnswersPayOnlyFreeGoldWithAnAmount) {
    auto* videos = VideoController::getInstance();
    auto* db = DatabaseController::getInstance();
    struct Answer {
        std::string amount;
        std::string kind;
        int gained;
    };
    // Leading digits count, so a kind of "0abc" reads as 0 and pays 3, while "x" is no amount and
    // pays nothing.
    for (const Answer& a : std::vector<Answer>{{"5", "0", 5},
                                               {"5", "1", 0},
                                               {"5", "2", 0},
                                               {"0", "0", 0},
                                               {"-3", "0", 0},
                                               {"2", "7", 0},
                                               {"x", "0", 0},
                                               {"3", "0abc", 3}}) {
        // The count carries over from row to row, so only the difference belongs to this answer.
        const int before = db->getSpecialCount();
        WHelper::postAnswer(18, a.amount, a.kind, "", "", "");
        frames(1);
        EXPECT_EQ(db->getSpecialCount() - before, a.gained) << a.amount << " of " << a.kind;
    }

    std::vector<bool> finished;
    videos->_callbackFreeHealth = [&](bool done) { finished.push_back(done); };
    engine::LogCapture log;
    // Kind 2 has a callback, kind 0 has none, and 5 is no known kind: it must neither call back
    // nor log.
    WHelper::postAnswer(21, "2", "", "", "", "");
    WHelper::postAnswer(21, "0", "", "", "", "");
    WHelper::postAnswer(21, "5", "", "", "", "");
    frames(1);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"VIDEO_FREE_HEALTH", "VIDEO_FREE_GOLD"}))
        << "a kind without a callback only logs its name";
    // The controller outlives this test and the callback refers to a local vector, so it has to
    // go.
    videos->_callbackFreeHealth = nullptr;

    host.calls.clear();
    // Requests and answers number the kinds differently: free gold goes out as 2 here but is
    // answered as 0 above. The unknown kinds 7 and -1 must not reach the host, hence two calls.
    videos->playVideo(VIDEO_FREE_GOLD);
    videos->preloadVideo(VIDEO_FREE_BEAN);
    videos->playVideo(7);
    EXPECT_FALSE(videos->isCanPlayVideo(-1));
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].describe(), "playVideo(\"2\")");
    EXPECT_EQ(host.calls[1].describe(), "preloadVideo(\"1\")");
}

}  // namespace
}  // namespace tessaro::testing
