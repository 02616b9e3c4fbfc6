// The special-item and hint buttons: what a use spends, the minute of cooldown, the highlight
// that calls for the button, the stock label following the store, and the hint.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/board/JewelGame.h"
#include "game/libs/WButtonSprite.h"
#include "game/progress/DatabaseController.h"
#include "game/shell/core/BaseScene.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

// Fixture for the special-item and hint buttons. Each test opens a classic game with a known stock
// and a board that has a move ready, then presses buttons and follows the cooldown, the highlight
// and the stock through the scene and the store.
class Helpers : public GameSceneTest {
  protected:
    GameScene* openWithStock(int stock) {
        auto* db = DatabaseController::getInstance();
        // The store offers adding and taking away, not setting, so the stock is emptied first.
        // This lets one test call the helper again for each case without leftovers from the last.
        while (db->getSpecialCount() > 0) {
            db->subSpecialCount();
        }
        db->addSpecial(stock);
        layout(mapText(8, 8, {"1 5 1 3", "4 1 6 2"}, "score_origin:10\n"));
        GameScene* scene = open(2);
        startPlaying();
        return scene;
    }
    std::string cooldown() { return game()->getCooldownLabel()->getString(); }
    bool highlighted() { return game()->getHighlights()[0]->isVisible(); }
    int stock() { return DatabaseController::getInstance()->getSpecialCount(); }
};

TEST_F(Helpers, AUseSpendsOneItemOnlyWhenTheBoardTakesIt) {
    struct Case {
        const char* name;
        int stock;
        bool boardBusy;
        int stockAfter;
        bool cooling;
    };
    const Case cases[] = {
        {"nothing in stock", 0, false, 0, false},
        {"board in a move", 2, true, 2, false},
        {"a special placed", 2, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = openWithStock(c.stock);
        if (c.boardBusy) {
            // Starts a move, so the board is busy when the button is pressed. It refuses the item,
            // and neither the stock nor the cooldown may change.
            dragCells(1, 6, 1, 7);
        }
        press(scene->getSpecialButton());
        // Long enough for the cooldown to fall below 60: about 59.3 s remain, shown as 59.
        advance(0.7f);
        EXPECT_EQ(stock(), c.stockAfter);
        EXPECT_EQ(scene->getSpecialCountLabel()->getString(), std::to_string(c.stockAfter));
        EXPECT_EQ(cooldown(), c.cooling ? "59" : "");
        EXPECT_EQ(scene->getSpecialButton()->isTouchEnabled(), !c.cooling);
    }
}

TEST_F(Helpers, AnEmptyStockShakesTheButtonAndSaysSo) {
    GameScene* scene = openWithStock(0);
    WButtonSprite* button = scene->getSpecialButton();
    const engine::Vec2 home = button->getPosition();
    press(button);
    advance(0.15f);
    ASSERT_NE(scene->getSpecialRefusal(), nullptr);
    EXPECT_EQ(scene->getSpecialRefusal()->getString(), "NONE LEFT");
    EXPECT_TRUE(scene->getSpecialRefusal()->isVisible());
    EXPECT_NE(button->getPositionX(), home.x) << "shaking";
    // Pressed again mid-shake, the button still comes back to its place.
    press(button);
    advance(0.3f);
    EXPECT_EQ(button->getPosition(), home);
    advance(1.2f);
    EXPECT_FALSE(scene->getSpecialRefusal()->isVisible());
    EXPECT_EQ(cooldown(), "");
}

TEST_F(Helpers, TheCooldownCountsAMinuteAndPauseFreezesIt) {
    GameScene* scene = openWithStock(3);
    press(scene->getSpecialButton());
    EXPECT_EQ(cooldown(), "60");
    EXPECT_FALSE(scene->getSpecialCountLabel()->isVisible());
    // Just under 40 s remain, so the label, which drops the fraction, reads 39 while the shade is
    // still close to 40/60, or two thirds.
    advance(20);
    EXPECT_EQ(cooldown(), "39");
    EXPECT_NEAR(scene->getCooldownShade()->getPercentage(), 100.0 * 40 / 60, 1);

    press(scene->getPauseButton());
    advance(30);
    EXPECT_EQ(cooldown(), "39") << "paused";
    // Passing true lifts the pause. The roughly 40 s left before it are still left after it, and
    // 40.5 s finish them.
    scene->_pauseGame(true);
    advance(40.5f);
    EXPECT_EQ(cooldown(), "");
    EXPECT_TRUE(scene->getSpecialButton()->isTouchEnabled());
    EXPECT_TRUE(scene->getSpecialCountLabel()->isVisible());
    EXPECT_EQ(scene->getSpecialCountLabel()->getString(), "2");
}

TEST_F(Helpers, TheHighlightCallsThreeSecondsAfterTheWaitOrTheCooldown) {
    GameScene* scene = openWithStock(3);
    scene->_actionGameType(1);  // the board waits for the player
    advance(2.9f);
    EXPECT_FALSE(highlighted());
    advance(0.2f);
    EXPECT_TRUE(highlighted());
    scene->_actionGameType(2);  // the player moves
    EXPECT_FALSE(highlighted());

    press(scene->getSpecialButton());
    advance(40);
    ASSERT_EQ(cooldown(), "19");
    scene->_actionGameType(1);
    // The wait follows the 19 on the label rather than the nearly 20 s really left: 19 + 3 = 22,
    // which lies between the checks at 21.9 and 22.1 s.
    advance(21.9f);
    EXPECT_FALSE(highlighted());
    advance(0.2f);
    EXPECT_TRUE(highlighted()) << "19 s of cooldown and 3 more";
}

TEST_F(Helpers, TheStockLabelCountsToARewardThatArrivesInPlay) {
    GameScene* scene = openWithStock(1);
    DatabaseController::getInstance()->addSpecial(10);
    // The reward goes straight into the store; this call has the scene take it up, and the label
    // then counts from 1 to 11 over about half a second.
    BaseScene::getInstance()->updateSpecialCount();
    advance(0.3f);
    const int halfway = std::stoi(scene->getSpecialCountLabel()->getString());
    EXPECT_GT(halfway, 1);
    EXPECT_LT(halfway, 11);
    advance(0.4f);
    EXPECT_EQ(scene->getSpecialCountLabel()->getString(), "11");
    EXPECT_EQ(scene->getState().special, 11);
}

TEST_F(Helpers, TheHintShowsAMoveUntilTheBoardHasEnded) {
    // An empty stock shows that a hint does not need or spend a special item.
    GameScene* scene = openWithStock(0);
    press(scene->getHintButton());
    EXPECT_GT(hintedPieces(), 0);
    board()->sendAction(ACTION_USE_SPECIAL);  // placing anything clears the hint
    ASSERT_EQ(hintedPieces(), 0);
    // With the earlier hint cleared, a count of 0 after the next press means that an ended board
    // gives no new one.
    board()->setEndGamed(true);
    press(scene->getHintButton());
    EXPECT_EQ(hintedPieces(), 0);
}

}  // namespace
}  // namespace tessaro::testing
