// Teaching in the missions: the quest intro shows what a mission introduces, help opened from
// it turns to that element's page, and the first missions guide the first move with a hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Label.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/MissionTeaching.h"
#include "game/shell/core/BoxHelp.h"
#include "game/shell/core/TopLayer.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

// Swapping (1, 3) with (1, 4) lines up three blue pieces at the top.
const std::vector<std::string> kBlueLine = {"1 2 1 3 4", "5 1 6 7 2"};

class Teaching : public GameSceneTest {
  protected:
    // Mission `level` on a 5 x 5 board with one blue quest; `teach` is its "teach" line.
    GameScene* openMission(int level, const std::string& teach) {
        const std::string map =
            mapText(5, 5, kBlueLine, "turn_play:9\n" + teach + "// MAP-QUEST\n1:30\n");
        putAsset("map/map" + std::to_string(level) + ".txt", map);
        layout(map);
        return open(1, level);
    }
    // The texts on the quest intro's panel.
    std::vector<std::string> introTexts() const {
        std::vector<std::string> texts;
        for (engine::Node* node : WSupport::getAllChildren(game()->getQuestDialog())) {
            if (auto* label = dynamic_cast<engine::Label*>(node)) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
    BoxHelp* helpFromPause() {
        press(game()->getPauseButton());
        advance(0.5f);
        EXPECT_TRUE(
            pressInDialog(static_cast<int>(TopLayer::Dialog::Pause), "button/btn_help2.png"));
        advance(0.5f);
        return dynamic_cast<BoxHelp*>(TopLayer::getInstance()->getDialog(TopLayer::Dialog::Help));
    }
};

TEST_F(Teaching, TheIntroShowsWhatTheMissionIntroducesAndHelpOpensAtItsPage) {
    struct Case {
        std::string teach;
        const char* line;  // nullptr: the mission introduces nothing
        int helpPicture;
    };
    const std::vector<Case> cases = {
        {"", nullptr, 1},
        {"teach:1\n", "Four in a row makes a column blast.", 2},
        {"teach:2\n", "Four in a column makes a row blast.", 2},
        {"teach:6\n", "A match on ice cracks it. Double ice needs two.", 3},
        {"teach:8\n", "A stone never breaks: pieces slide one step past it.", 4},
        {"teach:9\n", "Clear under the scient to bring it down to the arrows.", 5},
        {"teach:42\n", nullptr, 1},  // an element this game does not know teaches nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teach);
        openMission(4, c.teach);
        advance(2);
        auto* panel = dynamic_cast<WSprite*>(game()->getQuestDialog());
        ASSERT_NE(panel, nullptr);
        const std::vector<std::string> texts = introTexts();
        if (c.line) {
            EXPECT_EQ(panel->getimageNameNow(), "dialog/dialog_big.png");
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.line), texts.end());
        } else {
            EXPECT_EQ(panel->getimageNameNow(), "dialog/dialog_small.png");
            EXPECT_EQ(texts.size(), 2u) << "the heading and the one count";
        }
        startPlaying();
        BoxHelp* help = helpFromPause();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getPageCount() - help->getCurrentPage(), c.helpPicture);
        help->moveTo(BoxHelp::kDirectionNext);
        advance(2);
        EXPECT_EQ(help->getPageCount() - help->getCurrentPage(), c.helpPicture + 1)
            << "turning goes on from the page it opened at";
        help->close();
        advance(0.5f);
        ASSERT_TRUE(
            pressInDialog(static_cast<int>(TopLayer::Dialog::Pause), "button/btn_resume.png"));
        advance(0.5f);
    }
}

TEST_F(Teaching, TheFirstMissionsGuideTheFirstMoveUntilAMoveStarts) {
    GameScene* scene = openMission(MissionTeaching::kGuidedMissions, "");
    startPlaying();
    engine::Node* hand = scene->getGuideHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisible());
    // Over one turn of its loop the fingertip drags between the two pieces of the only line.
    bool onEach[2] = {false, false};
    for (float t = 0; t < 1.4f; t += 0.05f) {
        const engine::Vec2 tip =
            hand->getParent()->convertToWorldSpace(hand->getPosition()) / kDeviceToDesign;
        onEach[0] = onEach[0] || tip.distance(cellPoint(1, 3)) < 2;
        onEach[1] = onEach[1] || tip.distance(cellPoint(1, 4)) < 2;
        advance(0.05f);
    }
    EXPECT_TRUE(onEach[0] && onEach[1]);

    dragCells(1, 3, 1, 4);
    advance(0.1f);
    EXPECT_EQ(scene->getGuideHand(), nullptr) << "gone as the move starts";
    settle();
    advance(3);
    EXPECT_EQ(scene->getGuideHand(), nullptr) << "and it does not come back";

    openMission(MissionTeaching::kGuidedMissions + 1, "");
    startPlaying();
    EXPECT_EQ(game()->getGuideHand(), nullptr) << "later missions play unguided";
}

}  // namespace
}  // namespace tessaro::testing
