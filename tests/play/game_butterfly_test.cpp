// The butterfly hunt on the game screen: a catch flying home and counting, the warning near the
// top, and an escape that ends the game while a caught butterfly is still in the air.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Label.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelObject.h"
#include "game/libs/WAudioControl.h"
#include "game/play/BoxResult.h"
#include "game/progress/DatabaseController.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

class Butterflies : public GameSceneTest {
  protected:
    // A small hunt: dragging (1, 0) to (2, 0) lines up three of colour 1 in the last column.
    GameScene* hunt(const std::string& top, const std::string& second) {
        layout(mapText(3, 4, {top, second, "3 4 1", "4 1 3"}, "score_origin:10\n"));
        GameScene* scene = open(4);
        board()->queueRefillTypes({2, 4, 2, 4, 2, 4});
        startPlaying();
        return scene;
    }
    int warningSounds() const {
        const auto& loops = WAudioControl::getInstance()->getLoopingEffects();
        return static_cast<int>(std::count_if(loops.begin(), loops.end(), [](const auto& info) {
            return info.name == "sound/snd_warning.mp3";
        }));
    }
};

TEST_F(Butterflies, ACaughtButterflyFliesHomeAndCountsWhenItsRobotLands) {
    GameScene* scene = hunt("2 6 7", "6 7 f1");
    dragCells(1, 0, 2, 0);
    advance(0.6f);
    ASSERT_EQ(scene->getCountObject(), 1) << "one flight under way";
    EXPECT_EQ(scene->getCatchCount(), 0);
    // The robot lands 3.6 s to 4.6 s after the report, with the board's delay on top.
    advance(3);
    EXPECT_EQ(scene->getCatchCount(), 0);
    for (int frame = 0; frame < 4 * 60 && scene->getCatchCount() == 0; ++frame) {
        frames(1);
    }
    ASSERT_EQ(scene->getCatchCount(), 1);
    // It counts as the robot and the butterfly reach the icon together, not once the robot's
    // leaving effect is over.
    const engine::Node* robot = nullptr;
    const engine::Node* caught = nullptr;
    for (const engine::Node* child : scene->getBackground()->getChildren()) {
        if (const auto* object = dynamic_cast<const JewelObject*>(child)) {
            robot = object->getType() == OBJECT_ROBOT ? object : robot;
        } else if (dynamic_cast<const JewelItem*>(child)) {
            caught = child;
        }
    }
    ASSERT_NE(robot, nullptr) << "the robot is still leaving";
    ASSERT_NE(caught, nullptr);
    EXPECT_LT(robot->getPosition().distance(caught->getPosition()), 10);
    EXPECT_EQ(scene->getCountObject(), 0);
    EXPECT_EQ(scene->getCatchLabel()->getString(), "1");
    EXPECT_EQ(scene->getStats().get(GameTallies::kCatch), 1);
    EXPECT_EQ(scene->getState().catches, 1);
    EXPECT_EQ(scene->getBoxResult(), nullptr);
}

TEST_F(Butterflies, AnEscapeWithACatchInTheAirOpensTheResultOnceWithTheCountAtTheEscape) {
    DatabaseController::getInstance()->setHighScore(4, 7);
    GameScene* scene = hunt("f5 6 7", "6 7 f1");
    dragCells(1, 0, 2, 0);
    for (int frame = 0; frame < 240 && !scene->getEndGame(); ++frame) {
        frames(1);
    }
    ASSERT_TRUE(scene->getEndGame()) << "the top butterfly flew off";
    EXPECT_EQ(scene->getCountObject(), 2) << "the escape and the catch in the air";
    advance(2.1f);
    EXPECT_EQ(scene->getBoxResult(), nullptr) << "the escape's flight is not over";
    advance(0.3f);
    BoxResult* result = scene->getBoxResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getTitle(), "GAME OVER A BUTTERFLY GOT AWAY");
    EXPECT_EQ(result->getLabel(0)->getString(), "CATCH:");
    EXPECT_EQ(result->getLabel(1)->getString(), "0");
    EXPECT_EQ(result->getLabel(2)->getString(), "HIGH CATCH:");
    EXPECT_EQ(result->getLabel(3)->getString(), "7");

    // The catch still lands, but the game was decided before it did.
    advance(6);
    EXPECT_EQ(scene->getBoxResult(), result);
    EXPECT_EQ(scene->getCatchCount(), 0);
    EXPECT_EQ(scene->getCountObject(), 0);
    EXPECT_EQ(DatabaseController::getInstance()->getHighScore(4), 7);
    // A second escape report changes nothing.
    scene->_endGameButterfly(nullptr, 0);
    EXPECT_EQ(scene->getBoxResult(), result);
}

TEST_F(Butterflies, TheWarningPulsesOnceWhateverTheRepeatsAndStopsWhenCalm) {
    GameScene* scene = hunt("2 6 7", "6 7 1");
    scene->_enableWarning(false);
    scene->_enableWarning(true);
    scene->_enableWarning(true);
    EXPECT_EQ(warningSounds(), 1);
    EXPECT_NE(scene->getBackground()->getActionByTag(GameScene::kTagButterflyWarning), nullptr);
    EXPECT_NE(scene->getDecoration()->getActionByTag(GameScene::kTagButterflyWarning), nullptr);
    advance(0.4f);
    EXPECT_LT(scene->getBackground()->getColor().g, 100) << "pulsing red";
    scene->_enableWarning(false);
    advance(0.3f);
    EXPECT_EQ(warningSounds(), 0);
    EXPECT_EQ(scene->getBackground()->getActionByTag(GameScene::kTagButterflyWarning), nullptr);
    EXPECT_EQ(scene->getBackground()->getColor(), engine::Color3B(255, 255, 255));
}

}  // namespace
}  // namespace tessaro::testing
