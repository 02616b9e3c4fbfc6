// Each mode's game as it opens: its board, its panels, what it reads from the store, and the
// start sequence that lets the player in.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "game/board/JewelGame.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/progress/DatabaseController.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

using GameModes = GameSceneTest;

TEST_F(GameModes, EachModeBuildsItsBoardPanelsAndFeatures) {
    struct Case {
        int mode;
        int width, height;
        bool clock, butterfly, shuffle;
        bool hint, catchIcon, timeBar;
        const char* highScore;  // what the high-score label shows at the start ("" not shown)
    };
    const Case cases[] = {
        {2, 8, 8, false, false, false, true, false, false, "4200"},
        {3, 8, 8, true, false, true, true, false, true, "900"},
        {4, 8, 10, false, true, true, false, true, false, ""},
    };
    auto* db = DatabaseController::getInstance();
    db->setHighScore(2, 4200);
    db->setHighScore(3, 900);
    db->addSpecial(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GameScene* scene = open(c.mode);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(board()->getWidth(), c.width);
        EXPECT_EQ(board()->getHeight(), c.height);
        EXPECT_EQ(board()->getGameConfig(CONFIG_CLOCK) != 0, c.clock);
        EXPECT_EQ(board()->getGameConfig(CONFIG_BUTTERFLY) != 0, c.butterfly);
        EXPECT_EQ(board()->getGameConfig(CONFIG_SHUFFLE) != 0, c.shuffle);
        EXPECT_EQ(scene->getHintButton()->isVisible(), c.hint);
        EXPECT_EQ(scene->getCatchLabel()->getParent()->isVisible(), c.catchIcon);
        EXPECT_EQ(scene->getTimeBar()->getParent()->isVisible(), c.timeBar);
        EXPECT_EQ(scene->getHighScoreLabel()->getParent()->isVisible(), *c.highScore != 0);
        if (*c.highScore) {
            EXPECT_EQ(scene->getHighScoreLabel()->getString(), c.highScore);
        }
        EXPECT_EQ(scene->getSpecialCountLabel()->getString(), "3");
        EXPECT_EQ(scene->getState().special, 3);
    }
}

TEST_F(GameModes, OnATabletFrameTheHuntsButtonsStayOnTheTopBar) {
    // A 3:4 frame scales the top bar down about the screen's centre; the buttons that sit on
    // its right end must come along rather than keep to the screen's edge.
    WDesign::setDeviceSize(engine::Size(800, 800 * 4.0f / 3.0f));
    GameScene* scene = open(4);
    ASSERT_NE(scene, nullptr);
    advance(3);  // the buttons slide in from beyond the screen
    const engine::Node* bar = scene->getScoreLabel()->getParent()->getParent();
    const float barRight = bar->convertToWorldSpace(engine::Vec2(bar->getContentSize().width, 0)).x;
    for (const engine::Node* button : {static_cast<engine::Node*>(scene->getPauseButton()),
                                       static_cast<engine::Node*>(scene->getSpecialButton())}) {
        const float right =
            button->convertToWorldSpace(engine::Vec2(button->getContentSize().width, 0)).x;
        EXPECT_LE(right, barRight);
    }
}

TEST_F(GameModes, TheDimLayerFadesOutAndTheButtonsWakeAfterTheStart) {
    GameScene* scene = open(2);
    engine::LayerColor* dim = scene->getLayerColor();
    // It starts dark and its first fade always runs.
    EXPECT_GT(dim->getOpacity(), 150);
    advance(0.35f);
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_FALSE(scene->getPauseButton()->isTouchEnabled());
    advance(0.3f);
    EXPECT_EQ(countOnBackground("text/text_start.png"), 5);
    advance(0.9f);
    EXPECT_TRUE(scene->getPauseButton()->isTouchEnabled());
    EXPECT_TRUE(scene->getSpecialButton()->isTouchEnabled());
    advance(2);
    EXPECT_EQ(countOnBackground("text/text_start.png"), 0);
}

}  // namespace
}  // namespace tessaro::testing
