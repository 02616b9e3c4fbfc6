// Keyboard and game-controller play on a shown game, through SDL's own events: keys pushed on
// SDL's queue, and a virtual controller with SDL's game-controller mapping.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/BoardCursor.h"
#include "engine/render/SdlEventPump.h"
#include "game/board/JewelGame.h"
#include "game/shell/core/TopLayer.h"
#include "tests/play/GameSceneTest.h"
#include "tests/support/SdlEvents.h"

namespace tessaro::testing {
namespace {

using desktop::BoardCursor;

// Moving (1, 6) up to (1, 7) makes a line of three in the top row.
const std::vector<std::string> kLine = {"1 5 1 3", "4 1 6 2"};
constexpr const char* kScoring = "score_origin:10\nscore_add_more:10\n";

class BoardCursorTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        _cursor = std::make_unique<BoardCursor>();
        layout(mapText(8, 8, kLine, kScoring));
        open(2);
        startPlaying();
    }
    void TearDown() override {
        _cursor.reset();
        _pump.closeControllers();
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        GameSceneTest::TearDown();
    }

    // Key presses and releases pushed on SDL's queue, then one frame.
    void keys(std::initializer_list<SDL_Keycode> presses) {
        tessaro::testing::pushKeyTaps(presses);
        _pump.pollAll();
        advance(1.0f / 60);
    }

    bool paused() const { return TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause); }

    engine::SdlEventPump _pump;
    std::unique_ptr<BoardCursor> _cursor;
};

TEST_F(BoardCursorTest, ArrowsMoveTheCursorAndTwoPicksSwapNeighbours) {
    EXPECT_FALSE(BoardCursor::cell());
    keys({SDLK_LEFT});  // the first key shows the cursor in the middle
    ASSERT_TRUE(BoardCursor::cell());
    EXPECT_EQ(BoardCursor::cell()->x, 4);
    EXPECT_EQ(BoardCursor::cell()->y, 4);
    keys({SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_UP, SDLK_UP, SDLK_SPACE, SDLK_UP});
    EXPECT_EQ(BoardCursor::cell()->x, 1);
    EXPECT_EQ(BoardCursor::cell()->y, 7);
    EXPECT_TRUE(board()->getCanTouch());
    keys({SDLK_RETURN});
    EXPECT_FALSE(board()->getCanTouch()) << "the second pick swaps";
    settle();
    EXPECT_GT(game()->getTotalScore(), 0);
    // The cursor stops at the board's edge.
    keys({SDLK_UP, SDLK_UP, SDLK_LEFT, SDLK_LEFT});
    EXPECT_EQ(BoardCursor::cell()->x, 0);
    EXPECT_EQ(BoardCursor::cell()->y, 7);
}

TEST_F(BoardCursorTest, HShowsTheHintAndPPausesAndResumes) {
    keys({SDLK_h});
    advance(0.5f);
    EXPECT_GT(hintedPieces(), 0);
    keys({SDLK_p});
    EXPECT_TRUE(paused());
    // Picks never reach the board under the pause dialog.
    keys({SDLK_SPACE, SDLK_SPACE, SDLK_UP, SDLK_SPACE});
    EXPECT_TRUE(board()->getCanTouch());
    keys({SDLK_p});
    EXPECT_FALSE(paused());
}

// A mission's quest intro takes the keys a player reaches for first (the pad's A is Enter);
// the cursor comes once it has gone, and nothing pauses.
TEST_F(BoardCursorTest, TheQuestIntroClosesOnTheBackKeySpaceOrEnter) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE, SDLK_RETURN}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        open(1);
        advance(2);
        ASSERT_NE(game()->getQuestDialog(), nullptr);
        keys({SDLK_LEFT});
        EXPECT_FALSE(BoardCursor::cell()) << "no cursor under the intro";
        keys({key});
        advance(1.5f);
        EXPECT_EQ(game()->getQuestDialog(), nullptr);
        advance(2);
        EXPECT_TRUE(board()->getCanTouch());
        EXPECT_FALSE(paused());
        keys({SDLK_LEFT});
        EXPECT_TRUE(BoardCursor::cell());
    }
}

TEST_F(BoardCursorTest, AControllerPadMovesAPicksAndBIsTheBackKey) {
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    _pump.pollAll();  // the pump opens the controller it is told of
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr) << "the pump did not open the controller";
    auto button = [&](SDL_GameControllerButton which) {
        for (Uint8 state : {Uint8{1}, Uint8{0}}) {
            SDL_JoystickSetVirtualButton(pad, which, state);
            SDL_GameControllerUpdate();
            _pump.pollAll();
        }
        advance(1.0f / 60);
    };
    for (auto which : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                       SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                       SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
                       SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_UP}) {
        button(which);
    }
    ASSERT_TRUE(BoardCursor::cell());
    EXPECT_EQ(BoardCursor::cell()->x, 1);
    EXPECT_EQ(BoardCursor::cell()->y, 7);
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(board()->getCanTouch()) << "A picked the neighbour and swapped";
    settle();
    button(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(paused());
    SDL_JoystickDetachVirtual(device);
}

}  // namespace
}  // namespace tessaro::testing
