// The comfort choices in a game: a faster cascade plays the same game in fewer shown frames, the
// gentler clock keeps its own best away from the leaderboard, a hint that shows by itself never
// changes what falls, and reduced motion stills the screen without moving any moment of play.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelLayout.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/BoxResult.h"
#include "game/progress/DatabaseController.h"
#include "game/progress/SettingController.h"
#include "tests/play/GameSceneTest.h"

namespace tessaro::testing {
namespace {

// Swapping (1, 6) with (1, 7) makes a line of three at the top, and what falls cascades on.
const std::vector<std::string> kLine = {"1 5 1 3", "4 1 6 2"};
// Setting lines for mapText's `extra`; each needs its own line end because whole sections may
// follow them.
constexpr const char* kScoring = "score_origin:10\nscore_add_more:10\n";

// Fixture for playing the same seeded game under different comfort choices and comparing what
// comes out. The choices live in one shared SettingController, so a test sets them before open()
// and TearDown puts every one it may have changed back.
class GameComfort : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Reloaded after the base has set up, so that a choice left in memory by an earlier test
        // does not carry over into this one.
        SettingController::getInstance()->reload();
    }
    void TearDown() override {
        // The settings outlive the test's store: leave the defaults behind.
        ComfortSettings& c = comfort();
        c.setCascadeSpeed(ComfortSettings::CascadeSpeed::Normal);
        c.setGentleClock(false);
        c.setIdleHintSeconds(0);
        c.setQuestHint(false);
        c.setReducedMotion(false);
        GameSceneTest::TearDown();
    }
    static ComfortSettings& comfort() { return SettingController::getInstance()->comfort(); }

    static engine::Director& director() { return *engine::Director::getInstance(); }

    // What one shown move leaves behind. The board is kept as text, so two runs can be compared
    // whole; shownFrames counts window frames, not engine steps, and the two differ when a cascade
    // is sped up.
    struct Played {
        std::vector<std::string> board;
        int score = 0;
        int shownFrames = 0;
        int stepsPerFrameMidCascade = 0;
    };
    // One move of a classic game, its cascade shown frame by frame as the window shows it.
    Played playShown(ComfortSettings::CascadeSpeed speed, int mode = 2) {
        comfort().setCascadeSpeed(speed);
        // The same seed before every run makes the pieces that fall the same, so any difference
        // between two runs comes from the speed alone.
        engine::setRandomSeed(7);
        layout(mapText(8, 8, kLine, kScoring));
        open(mode);
        startPlaying();
        // The top row is y = 7 and starts 1 5 1; the 1 at (1, 6) trades places with the 5 above
        // it, which gives 1 1 1.
        dragCells(1, 6, 1, 7);
        Played played;
        // Runs until the player may move again; the limit of 2000 frames ends the loop if the
        // board never frees up. The drag must already have locked the board here, or no frame
        // would be counted.
        while (!board()->getCanTouch() && played.shownFrames < 2000) {
            // One call is one shown frame, in which the director may run more than one engine
            // step.
            director().stepRealTime(1.0 / 60);
            // The count is compared before it is raised, so the sample is taken after the sixth
            // shown frame. A cascade shorter than that would leave the sample at 0.
            if (played.shownFrames++ == 5) {
                played.stepsPerFrameMidCascade = director().getStepsPerShownFrame();
            }
        }
        played.board = JewelLayout::describe(*board());
        played.score = game()->getTotalScore();
        return played;
    }

    // One mission of one move (its intro, the start, the move, the result) shown frame by
    // frame: what the game says and lets the player touch at each frame, and how many pieces
    // of the screen around the board moved in it.
    struct ShownMission {
        std::vector<std::string> timeline;
        int movedPieces = 0;
    };
    // Plays the mission from its intro to its result and records every frame. Two calls that
    // differ only in `reduced` should give equal timelines, while movedPieces tells whether
    // anything slid.
    ShownMission playMissionShown(bool reduced) {
        comfort().setReducedMotion(reduced);
        engine::setRandomSeed(7);
        const std::string map = mapText(8, 8, kLine, "turn_play:1\n// MAP-QUEST\n1:3\n");
        // The map goes to both places: the mission reads its settings and quests from its own map
        // file, while the board is laid out from the text given to layout().
        putAsset("map/map1.txt", map);
        layout(map);
        open(1, 1);
        ShownMission shown;
        // Where each piece stood a frame ago and whether it had moved then: a piece that moves
        // in two frames running slides (a piece put at once somewhere else does not).
        struct Seen {
            const engine::Node* parent;
            engine::Vec2 at;
            bool moving;
        };
        std::map<const engine::Node*, Seen> last;
        std::set<const engine::Node*> moved;
        // Both containers are captured by reference, so the three watches below continue one
        // record, and a slide that spans two of them is still seen. They cover 120, 180 and 360
        // frames.
        const auto watch = [&](float seconds) {
            for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
                frames(1);
                shown.timeline.push_back(whatPlays());
                for (const engine::Node* node : WSupport::getAllChildren(game())) {
                    // Pieces on the board are left out because they still fall and swap with
                    // reduced motion; only the screen around them has to stand still.
                    if (!node->isVisible() || onBoard(node)) {
                        continue;
                    }
                    // World position of the anchor point: a node carried along by a moving parent
                    // counts as moving, while one that only scales about its anchor does not.
                    const engine::Vec2 at =
                        node->convertToWorldSpace(node->getAnchorPointInPoints());
                    // The pool gives a node back out under another parent: a new piece.
                    const auto [seen, isNew] =
                        last.try_emplace(node, Seen{node->getParent(), at, false});
                    Seen& was = seen->second;
                    const bool moving =
                        !isNew && was.parent == node->getParent() && was.at.distance(at) > 0.5f;
                    // Places 10, 20, 30 are two moves running and count as a slide; 10, 50, 50 is
                    // a single jump and does not. The set counts each node once, however long it
                    // slides.
                    if (moving && was.moving) {
                        moved.insert(node);
                    }
                    // Stored only after the comparison, as `was` refers to the entry of the frame
                    // before.
                    was = Seen{node->getParent(), at, moving};
                }
            }
            shown.movedPieces = static_cast<int>(moved.size());
        };
        watch(2);
        // The mission waits on its intro dialog, so the move below can only be made once this
        // press is accepted.
        EXPECT_TRUE(game()->pressIntroPlay());
        watch(3);
        dragCells(1, 6, 1, 7);
        watch(6);
        return shown;
    }
    // What the game says and which of its buttons take touches.
    std::string whatPlays() const {
        std::string line = game()->getState().jsonFields();
        line += board()->getCanTouch() ? " turn" : " wait";
        for (const WButtonSprite* button :
             {game()->getPauseButton(), game()->getSpecialButton(), game()->getHintButton()}) {
            line += button->isTouchEnabled() ? " on" : " off";
        }
        line += game()->getQuestDialog() ? " intro" : "";
        if (const BoxResult* result = game()->getBoxResult()) {
            for (const WButtonSprite* button : result->getButtons()) {
                line += button->isTouchEnabled() ? " result-on" : " result-off";
            }
        }
        return line;
    }
    // Walks up the parents, so nodes nested deep inside a piece count too, as does the board
    // itself.
    bool onBoard(const engine::Node* node) const {
        for (; node; node = node->getParent()) {
            if (node == board()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GameComfort, AFasterCascadeIsTheSameGameInFewerShownFrames) {
    const Played normal = playShown(ComfortSettings::CascadeSpeed::Normal);
    const Played twice = playShown(ComfortSettings::CascadeSpeed::Double);
    // Without a score the move did nothing, and the equal boards and scores below would prove
    // little.
    ASSERT_GT(normal.score, 0);
    EXPECT_EQ(twice.board, normal.board);
    EXPECT_EQ(twice.score, normal.score);
    EXPECT_EQ(normal.stepsPerFrameMidCascade, 1);
    EXPECT_EQ(twice.stepsPerFrameMidCascade, 2);
    // Two steps a frame halve the frames, with room for rounding at the ends: 200 normal frames
    // allow 99 to 101 fast ones.
    EXPECT_NEAR(twice.shownFrames * 2, normal.shownFrames, 2);
    // The player's own turn is shown at the usual pace again.
    EXPECT_EQ(director().getStepsPerShownFrame(), 1);
}

TEST_F(GameComfort, ReducedMotionStillsThePiecesAndTheDefaultKeepsThemLively) {
    // Counts the pieces whose picture is running its idle action, found by its tag.
    const auto idling = [this] {
        int count = 0;
        for (int x = 0; x < board()->getWidth(); ++x) {
            for (int y = 0; y < board()->getHeight(); ++y) {
                const JewelItem* piece = board()->getItem(x, y);
                count += piece && piece->getPicture()->getActionByTag(JewelItem::kTagIdle) ? 1 : 0;
            }
        }
        return count;
    };
    comfort().setReducedMotion(true);
    open(2);
    EXPECT_EQ(idling(), 0);
    comfort().setReducedMotion(false);
    open(2);
    EXPECT_GT(idling(), 32);
}

TEST_F(GameComfort, ReducedMotionFadesTheScreenWherePiecesStandAndKeepsEveryTime) {
    const ShownMission lively = playMissionShown(false);
    const ShownMission still = playMissionShown(true);
    ASSERT_NE(game()->getBoxResult(), nullptr);
    // Shows that the recording reaches as far as the result's live buttons, so the comparison
    // covers the whole mission.
    EXPECT_NE(lively.timeline.back().find("result-on"), std::string::npos);
    EXPECT_EQ(still.timeline, lively.timeline) << "the same game at the same frames";
    // Proves that the measurement does notice sliding; without it the zero below could come from a
    // blind check.
    EXPECT_GT(lively.movedPieces, 20);
    EXPECT_EQ(still.movedPieces, 0);
}

TEST_F(GameComfort, WithReducedMotionEachPraiseWordFadesInWhereItStands) {
    comfort().setReducedMotion(true);
    GameScene* scene = open(2);
    startPlaying();
    // The classic words come at 250, 500, 900 and 1500 points in one move.
    const std::pair<const char*, int> words[] = {{"text/text_cool.png", 600},
                                                 {"text/text_great.png", 10},
                                                 {"text/text_excellence.png", 300},
                                                 {"text/text_perfect.png", 600}};
    for (const auto& [picture, points] : words) {
        scene->_addScore(points);
        EXPECT_EQ(countOnBackground(picture), 1) << picture << ": one word, no trailing copies";
    }
    std::map<const engine::Node*, engine::Vec2> at;
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        for (const engine::Node* node : game()->getBackground()->getChildren()) {
            const auto* word = dynamic_cast<const WSprite*>(node);
            if (!word || word->getimageNameNow().rfind("text/text_", 0) != 0) {
                continue;
            }
            const engine::Vec2 place = word->getPosition();
            EXPECT_FLOAT_EQ(word->getScale(), 1) << word->getimageNameNow();
            // try_emplace keeps the first place seen for a word, so every later frame is measured
            // against that one and a slow drift cannot slip through step by step.
            EXPECT_LT(at.try_emplace(node, place).first->second.distance(place), 0.01f)
                << word->getimageNameNow() << " at frame " << frame;
        }
    }
    // Guards the loop above: had no word matched the name prefix, its checks would never have run.
    EXPECT_EQ(at.size(), 4u);
    advance(1);
    EXPECT_EQ(countOnBackground("text/text_perfect.png"), 0) << "gone in its usual time";
}

TEST_F(GameComfort, WithReducedMotionTheStarAndAScientFadeWithoutFlying) {
    comfort().setReducedMotion(true);
    GameScene* scene = open(1, 1);
    startPlaying();
    struct Flight {
        const char* name;
        std::function<engine::Node*()> start;
    };
    const Flight flights[] = {
        {"the special item's star",
         [&] {
             // The star is picked out as the background's newest child, so it has to be read
             // straight after the call that adds it.
             scene->_startEffectUpSpecial(Jewel_Main_Struct{2, 2, 0});
             return game()->getBackground()->getChildren().back();
         }},
        {"a scient taken off the board",
         [&] {
             engine::Node* piece = board()->getItem(0, 0);
             scene->_addScient(piece, 0);
             return piece;
         }},
    };
    for (const Flight& flight : flights) {
        // Holds the node past its removal from the screen, so that its parent can still be read at
        // the end.
        engine::RefPtr<engine::Node> node(flight.start());
        const engine::Vec2 from = node->getPosition();
        // Still for 50 frames, about 0.83 s, and gone after another half second.
        for (int frame = 0; frame < 50; ++frame) {
            frames(1);
            ASSERT_LT(node->getPosition().distance(from), 0.01f) << flight.name << " " << frame;
            ASSERT_FLOAT_EQ(node->getScale(), 1) << flight.name << " " << frame;
        }
        advance(0.5f);
        EXPECT_EQ(node->getParent(), nullptr) << flight.name << " gone in its usual time";
    }
}

TEST_F(GameComfort, WithReducedMotionAButterflysHaloIsThinned) {
    // Gives the particle limit of the first butterfly halo found, or 0 when there is none. It is
    // the configured limit and not the number alive, so it does not depend on the moment of
    // asking.
    const auto haloParticles = [this](bool reduced) {
        comfort().setReducedMotion(reduced);
        open(4);
        startPlaying();
        for (int x = 0; x < board()->getWidth(); ++x) {
            for (int y = 0; y < board()->getHeight(); ++y) {
                const JewelItem* piece = board()->getItem(x, y);
                if (!piece || !piece->isButterfly()) {
                    continue;
                }
                for (const engine::Node* child : piece->getBody()->getChildren()) {
                    if (const auto* halo = dynamic_cast<const engine::ParticleSystem*>(child)) {
                        return halo->getConfig().maxParticles;
                    }
                }
            }
        }
        return 0;
    };
    const int lively = haloParticles(false);
    ASSERT_GT(lively, 0) << "the butterfly game starts with a butterfly";
    // Whole-number division: a limit of 50 would become 16.
    EXPECT_EQ(haloParticles(true), lively / 3);
}

TEST_F(GameComfort, TheTimeGameCascadesAtItsOwnPace) {
    // Double speed is chosen, yet mode 3 must still run one step per shown frame.
    const Played timed = playShown(ComfortSettings::CascadeSpeed::Double, 3);
    EXPECT_EQ(timed.stepsPerFrameMidCascade, 1) << "the clock is the player's own time";
}

TEST_F(GameComfort, TheGentlerClockGivesMoreTimeKeepsItsOwnBestAndSaysSo) {
    comfort().setGentleClock(true);
    GameScene* scene = open(3);
    startPlaying();
    advance(20);
    EXPECT_NEAR(*scene->getState().time, 90 - 20 - 3, 0.3) << "one and a half times 60 s";
    scene->_addScore(2001);  // level 2: its 55 s, one and a half times
    advance(0.3f);
    // The new level sets the clock to 55 x 1.5 = 82.5 s; it does not add to the 67 s or so that
    // were left.
    EXPECT_NEAR(*scene->getState().time, 82.5, 0.3);
    scene->_endGameNormal();
    ASSERT_NE(scene->getBoxResult(), nullptr);
    EXPECT_EQ(scene->getBoxResult()->getTitle(), "GAME OVER GENTLE CLOCK: NOT RANKED");
    // The score goes to the gentle clock's own record, while mode 3's usual record stays at 0.
    EXPECT_EQ(DatabaseController::getInstance()->getGentleHighScore(), 2001);
    EXPECT_EQ(DatabaseController::getInstance()->getHighScore(3), 0);
    EXPECT_TRUE(hostCalls("insertTop").empty()) << "no leaderboard hears of it";
}

TEST_F(GameComfort, AnIdleHintShowsByItselfAndNeverChangesWhatFalls) {
    comfort().setIdleHintSeconds(5);
    layout(mapText(8, 8, kLine, kScoring));
    open(2);
    startPlaying();
    dragCells(1, 6, 1, 7);
    settle();  // half a second past the move's end
    // A copy of the stream that decides play, taken before the hint is due, to be compared with
    // the stream after it has shown.
    const engine::RandomStream rulesBefore = engine::rulesRandom();
    EXPECT_EQ(hintedPieces(), 0);
    // With the half second from settle() this makes 4.5 s idle, short of the 5 s chosen; the next
    // second takes it to 5.5 s.
    advance(4);
    EXPECT_EQ(hintedPieces(), 0);
    advance(1);
    EXPECT_GT(hintedPieces(), 0);
    engine::RandomStream rulesAfter = engine::rulesRandom();
    // Drawing changes a stream, so both draws are made on copies and the game's own stream is left
    // alone. Equal draws from so wide a range mean that the hint took none.
    engine::RandomStream expected = rulesBefore;
    EXPECT_EQ(rulesAfter.next(0, 1 << 30), expected.next(0, 1 << 30));
}

TEST_F(GameComfort, InAMissionTheQuestHintPointsAtWhatTheQuestsNeed) {
    comfort().setQuestHint(true);
    // A blue line waits at the top, a red one at the bottom; the mission asks for red.
    const std::string map =
        mapText(5, 5, {"1 5 1 2 3", "2 1 3 4 6", "3 4 6 7 2", "6 5 2 3 4", "5 7 5 6 7"},
                "turn_play:9\n// MAP-QUEST\n5:6\n");
    putAsset("map/map1.txt", map);
    layout(map);
    open(1, 1);
    startPlaying();
    // Asked six times, so that a hint which picks the red move only by chance is unlikely to pass.
    for (int ask = 0; ask < 6; ++ask) {
        press(game()->getHintButton());
        advance(0.2f);
        int red = 0, other = 0;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                const JewelItem* piece = board()->getItem(x, y);
                if (piece && piece->getProperties(PROPERTY_HINT)) {
                    (piece->getInformation().type == 5 ? red : other) += 1;
                }
            }
        }
        EXPECT_EQ(red, 3) << "ask " << ask;
        EXPECT_EQ(other, 0) << "ask " << ask;
        // Clears the marks so that the next ask is counted from a board with no hint showing.
        board()->_enableHint(false);
    }
}

}  // namespace
}  // namespace tessaro::testing
