// Missions from their quest dialog to the result: moves and quests counting down, won with
// moves left or by the last move, lost, the stars, what is saved, and where the result's
// buttons lead.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/TextureCache.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelLayout.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/BoxResult.h"
#include "game/progress/DatabaseController.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

// Swapping (1, 3) with (1, 4) lines up three blue pieces at the top.
const std::vector<std::string> kBlueLine = {"1 2 1 3 4", "5 1 6 7 2"};

// Cells are column then row, counted from 0 at the bottom left, while the map's rows are listed
// from the top. Dragging (1, 3) to (1, 4) therefore lifts the 1 in "5 1 6 7 2" into the top row,
// and "1 2 1 3 4" becomes "1 1 1 3 4".
class Missions : public GameSceneTest {
  protected:
    // Mission 1 on a 5 x 5 board: `settings` are its moves and stars, `quests` its table.
    GameScene* openMission(const std::string& settings, const std::string& quests,
                           std::vector<std::string> rows = kBlueLine) {
        GameScene* scene = openIntro(settings, quests, std::move(rows));
        startPlaying();
        return scene;
    }
    // The mission's screen as it opens, its quest dialog still to come or on show.
    GameScene* openIntro(const std::string& settings, const std::string& quests,
                         std::vector<std::string> rows = kBlueLine) {
        // The quest heading is joined straight onto `settings`, so every settings string has to
        // end in a line break. The same text goes to map/map1.txt and to layout() before open(),
        // which keeps the mission and its board in agreement.
        const std::string map =
            mapText(5, 5, rows,
                    "score_origin:10\nscore_add_more:10\n" + settings + "// MAP-QUEST\n" + quests);
        putAsset("map/map1.txt", map);
        layout(map);
        return open(1, 1);
    }
    // Spends one move and clears the three pieces that a quest of "1:3" asks for. The extra second
    // after the board settles gives the labels and the result dialog time to appear.
    void playTheBlueLine() {
        dragCells(1, 3, 1, 4);
        settle();
        advance(1);
    }
    DatabaseController& db() { return *DatabaseController::getInstance(); }
};

TEST_F(Missions, TheQuestDialogOpensThePlayAndTheBarCountsDown) {
    GameScene* scene = openMission("turn_play:5\n", "1:3\n7:20\n");
    ASSERT_EQ(scene->getQuestLabels().size(), 2u);
    EXPECT_EQ(scene->getQuestLabels()[0]->getString(), "3");
    EXPECT_EQ(scene->getLevelLabel()->getString(), "5") << "the moves label counted up";
    EXPECT_TRUE(scene->getPauseButton()->isTouchEnabled());
    playTheBlueLine();
    EXPECT_EQ(scene->getQuestLabels()[0]->getString(), "0");
    EXPECT_EQ(scene->getLevelLabel()->getString(), "4");
    // The searched text stops before the number for quest 7, so the test doesn't depend on how
    // many of those pieces the move happened to clear.
    EXPECT_NE(scene->getState().jsonFields().find("\"moves\":4,\"quests\":{\"1\":0,\"7\":"),
              std::string::npos);
    EXPECT_EQ(scene->getBoxResult(), nullptr) << "the yellow quest is still open";
}

TEST_F(Missions, TheBoardTakesNoMoveUntilTheQuestDialogCloses) {
    // From the first frame, through the moment before the dialog dims the screen, to the
    // dialog on show: a drag moves nothing and costs no move.
    for (const float moment : {0.0f, 0.4f, 1.5f}) {
        SCOPED_TRACE(moment);
        GameScene* scene = openIntro("turn_play:5\n", "1:3\n");
        const std::vector<std::string> before = JewelLayout::describe(*board());
        advance(moment);
        dragCells(1, 3, 1, 4);
        advance(1);
        EXPECT_EQ(JewelLayout::describe(*board()), before);
        EXPECT_TRUE(board()->getCanTouch());
        // The move count is checked along with the rows, because a swap that went back would leave
        // the rows as they were too.
        EXPECT_EQ(scene->getState().moves, 5);
    }
    // Once the dialog closed, the same drag is a move.
    startPlaying();
    // This plays on in the last scene the loop opened, whose dialog startPlaying() has just
    // closed. One move of five is spent, which leaves 4.
    playTheBlueLine();
    EXPECT_EQ(game()->getState().moves, 4);
}

// One move wins, so the moves left are turn_play less 1, and a star threshold is met when the
// moves left equal it. With star_2:4 and star_3:5, a turn_play of 4 leaves 3 and earns one star, 5
// leaves 4 and earns two, and 6 leaves 5 and earns three.
TEST_F(Missions, AWonMissionEarnsStarsByTheMovesLeftAndUnlocksOnlyFromTheFurthest) {
    struct Case {
        const char* settings;
        int levelBefore;
        int stars;
        int levelAfter;
    };
    // The store keeps the best stars of the mission.
    const Case cases[] = {
        {"turn_play:4\nstar_2:4\nstar_3:5\n", 1, 1, 2},  // 3 left
        {"turn_play:5\nstar_2:4\nstar_3:5\n", 1, 2, 2},  // 4 left
        {"turn_play:5\nstar_2:4\nstar_3:5\n", 3, 2, 3},  // mission 1 again, 3 reached
        {"turn_play:6\nstar_2:4\nstar_3:5\n", 1, 3, 2},  // 5 left
        {"turn_play:4\n", 1, 3, 2},                      // no thresholds: three stars
    };
    int best = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The cases share one store, so the level is set again each time; the first win has
        // already raised it from 1 to 2. The stars are left to carry over, which is why `best`
        // runs across the cases.
        db().setLevelNow(c.levelBefore);
        GameScene* scene = openMission(c.settings, "1:3\n");
        playTheBlueLine();
        ASSERT_NE(scene->getBoxResult(), nullptr);
        EXPECT_EQ(scene->getState().result, "won");
        EXPECT_EQ(scene->getState().stars, c.stars);
        EXPECT_EQ(db().getLevelNow(), c.levelAfter);
        best = std::max(best, c.stars);
        EXPECT_EQ(db().getStarTarget(1), best);
    }
}

// The "2r" at the bottom left is a row special that the blue line at the top doesn't touch, so it
// is still there when the only move is spent. No moves are left for the thresholds of 1 and 2,
// hence one star.
TEST_F(Missions, TheLastMoveFiresTheSpecialsLeftBeforeTheVerdict) {
    GameScene* scene =
        openMission("turn_play:1\nstar_2:1\nstar_3:2\n", "1:3\n",
                    {"1 2 1 3 4", "5 1 6 7 2", "3 4 5 6 7", "6 7 3 4 5", "2r 3 4 5 6"});
    dragCells(1, 3, 1, 4);
    settle();
    advance(3);
    ASSERT_NE(scene->getBoxResult(), nullptr);
    EXPECT_EQ(scene->getState().result, "won");
    EXPECT_EQ(scene->getState().stars, 1);
    for (const std::string& row : JewelLayout::describe(*board())) {
        EXPECT_EQ(row.find('r'), std::string::npos) << "the row special fired: " << row;
    }
}

TEST_F(Missions, MovesRunningOutWithAQuestOpenLoses) {
    // A quest of 30 is more than the 25 cells of the board, so a single line leaves it open when
    // the only move is gone.
    GameScene* scene = openMission("turn_play:1\n", "1:30\n");
    playTheBlueLine();
    advance(2);
    BoxResult* result = scene->getBoxResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(scene->getState().result, "lost");
    EXPECT_EQ(scene->getState().stars, 0) << "a lost mission shows and keeps no star";
    EXPECT_TRUE(result->getStars().empty());
    EXPECT_EQ(result->getTitle(), "LEVEL 1 FAILED");
    EXPECT_EQ(db().getLevelNow(), 1);
    EXPECT_EQ(db().getStarTarget(1), 0);
    // On a loss the first button is replay; after a win the same place leads to the next level.
    EXPECT_EQ(result->getButtons()[0]->getNormalFrameName(), "button/btn_replay_green.png");
}

TEST_F(Missions, ALostMissionTurnsRedAfterASecondFromPicturesDecodedMeanwhile) {
    constexpr const char* kRedLight = "dialog/light_red.png";
    // Looks the light up by the picture it shows now, so it returns null until some sprite in the
    // dialog takes the red one. The const_cast is needed because getAllChildren() is given a
    // non-const node.
    const auto redLight = [](const BoxResult& box) -> const engine::Node* {
        for (engine::Node* node : WSupport::getAllChildren(const_cast<BoxResult*>(&box))) {
            auto* sprite = dynamic_cast<WSprite*>(node);
            if (sprite && sprite->getimageNameNow() == kRedLight) {
                return sprite;
            }
        }
        return nullptr;
    };
    GameScene* scene = openMission("turn_play:1\n", "1:30\n");
    dragCells(1, 3, 1, 4);
    // Steps one frame at a time to stop on the very frame the dialog opens, which
    // playTheBlueLine() would run past. The limit of 1200 frames, 20 s at 60 a second, ends the
    // loop if no dialog comes.
    for (int frame = 0; frame < 1200 && !scene->getBoxResult(); ++frame) {
        frames(1);
    }
    ASSERT_NE(scene->getBoxResult(), nullptr);
    const BoxResult& result = *scene->getBoxResult();
    auto& textures = *engine::TextureCache::getInstance();
    EXPECT_TRUE(textures.isPrefetching(kRedLight)) << "not decoded in the frame the dialog opens";
    EXPECT_EQ(redLight(result), nullptr);
    advance(0.9f);
    EXPECT_FALSE(textures.isDecoding()) << "decoded over the frames before the red shows";
    // This makes 1.1 s since the dialog opened: the red light exists and has begun to fade in. At
    // 1.4 s it must be fully opaque.
    advance(0.2f);
    const engine::Node* red = redLight(result);
    ASSERT_NE(red, nullptr);
    EXPECT_GT(red->getOpacity(), 0);
    EXPECT_FALSE(textures.isPrefetching(kRedLight));
    advance(0.3f);
    EXPECT_EQ(red->getOpacity(), 255);
}

TEST_F(Missions, TheResultShowsOnceItsGlowIsDecodedWithItsTimelineAlreadyRunning) {
    constexpr const char* kGlow = "dialog/light_green.png";
    const auto glow = [](BoxResult& box) -> const engine::Sprite* {
        for (engine::Node* node : WSupport::getAllChildren(&box)) {
            auto* sprite = dynamic_cast<WSprite*>(node);
            if (sprite && sprite->getimageNameNow() == kGlow) {
                return sprite;
            }
        }
        return nullptr;
    };
    GameScene* scene = openMission("turn_play:1\n", "1:30\n");
    // Drops large pictures kept from earlier, so that the glow has to be decoded again. If it were
    // still in memory, nothing would be prefetching when the dialog opens and there would be no
    // wait to measure.
    WSupport::releaseLargeUnusedPictures();
    dragCells(1, 3, 1, 4);
    for (int frame = 0; frame < 1200 && !scene->getBoxResult(); ++frame) {
        frames(1);
    }
    ASSERT_NE(scene->getBoxResult(), nullptr);
    BoxResult& result = *scene->getBoxResult();
    auto& textures = *engine::TextureCache::getInstance();
    EXPECT_FALSE(result.isVisible());
    EXPECT_TRUE(textures.isPrefetching(kGlow)) << "not decoded in the frame the dialog opens";
    // `waited` is the number of frames the dialog stayed hidden. It is held to kGlowWait in frames
    // plus one, and is used again below to work out when the buttons are due.
    int waited = 0;
    for (; waited < 10 && !result.isVisible(); ++waited) {
        frames(1);
    }
    EXPECT_LE(waited, static_cast<int>(BoxResult::kGlowWait * 60) + 1);
    ASSERT_TRUE(result.isVisible());
    ASSERT_NE(glow(result), nullptr);
    EXPECT_NE(glow(result)->getTexture(), nullptr) << "it shows with its glow";
    EXPECT_FALSE(textures.isPrefetching(kGlow));
    // Its buttons wake 2.8 s from the start, as if it had shown at once.
    advance(2.8f - static_cast<float>(waited) / 60 - 0.05f);
    // The hidden frames count towards the 2.8 s. With 3 frames waited, the step above is 2.8 -
    // 0.05 - 0.05 = 2.7 s, so this check falls 2.75 s after the opening and the next one at 2.85
    // s.
    EXPECT_FALSE(result.getButtons()[0]->isTouchEnabled());
    advance(0.1f);
    EXPECT_TRUE(result.getButtons()[0]->isTouchEnabled());
}

TEST_F(Missions, TheResultLeadsOnReplaysOrReturnsToTheModeChoice) {
    // With a maximum of 2, mission 1 has a next one to lead to. It is set before the win, because
    // the result's next step depends on it.
    GameDefine::getInstance()->setLevelMax(2);
    GameScene* scene = openMission("turn_play:5\n", "1:3\n");
    playTheBlueLine();
    BoxResult* result = scene->getBoxResult();
    ASSERT_NE(result, nullptr);
    press(result->getButtons()[0]);
    EXPECT_EQ(sceneType(), 4) << "not touchable before its animation ends";
    advance(3);
    press(result->getButtons()[0]);  // next level
    advance(1.5f);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 2);
    // The game is asked for again, since `scene` and `result` belong to the one that was just
    // left.
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->getBoxResult(), nullptr) << "a fresh game of mission 2";

    // On the last mission the next level is the mode choice.
    GameDefine::getInstance()->setLevelMax(1);
    scene = openMission("turn_play:5\n", "1:3\n");
    playTheBlueLine();
    // Calling the callback directly skips the wait for the buttons to wake, so no 3 s advance is
    // needed here.
    scene->getBoxResult()->callbackNextLevel();
    advance(1.5f);
    EXPECT_EQ(sceneType(), 2);

    // Replay keeps the mission; the other modes start again at level 1.
    scene = openMission("turn_play:5\n", "1:3\n");
    playTheBlueLine();
    scene->getBoxResult()->callbackReplay();
    advance(1.5f);
    EXPECT_EQ(sceneType(), 4);
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 1);
    // Mode 2 is opened at level 3 and ended without play, so the 1 read afterwards must come from
    // the replay. It is read with no frames between, as the callback sets the level at once.
    GameScene* classic = open(2, 3);
    classic->_endGameNormal();
    classic->getBoxResult()->callbackReplay();
    EXPECT_EQ(GameDefine::getInstance()->getLevelGame(), 1);
}

}  // namespace
}  // namespace tessaro::testing
