// The keyboard (and the pad, which the event pump reads as the same keys) reaches the buttons of
// dialogs and of a game that is over, where the board no longer takes the arrows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "app/desktop/BoardCursor.h"
#include "app/desktop/ButtonFocus.h"
#include "engine/render/SdlEventPump.h"
#include "game/libs/WButtonSprite.h"
#include "game/play/BoxResult.h"
#include "game/progress/SettingController.h"
#include "game/shell/core/BoxPause.h"
#include "game/shell/core/TopLayer.h"
#include "tests/play/GameSceneTest.h"
#include "tests/support/SdlEvents.h"

namespace tessaro::testing {
namespace {

using desktop::BoardCursor;
using desktop::ButtonFocus;

// Sends real key events through SDL's queue and the event pump to a board cursor and a button
// focus that exist side by side, as both listen for the same arrows. The tests then check which of
// the two answered.
class ButtonFocusTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        _cursor = std::make_unique<BoardCursor>();
        _focus = std::make_unique<ButtonFocus>();
        open(2);
        startPlaying();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp(): the key listeners go before SDL's events and
        // the scene they were made for.
        _focus.reset();
        _cursor.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        // The settings object is shared between tests, and the pause dialog test turns the music
        // off through it.
        SettingController::getInstance()->setVolumeBackground(1);
        GameSceneTest::TearDown();
    }
    void keys(std::initializer_list<SDL_Keycode> presses) {
        tessaro::testing::pushKeyTaps(presses);
        // All the taps are read in one go, before the single frame that follows.
        _pump.pollAll();
        advance(1.0f / 60);
    }
    // Walks the focus with one arrow until it rests on `target`; false when it never does.
    bool walkTo(const WButtonSprite* target) {
        // Up to four presses each way, four times round, make at most 64. The focus is checked
        // before each press, so a target already in focus costs no key, and the last press needs
        // the check after the loops.
        for (int round = 0; round < 4; ++round) {
            for (SDL_Keycode arrow : {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP}) {
                for (int i = 0; i < 4; ++i) {
                    if (_focus->focused() == target) {
                        return true;
                    }
                    keys({arrow});
                }
            }
        }
        return _focus->focused() == target;
    }

    engine::SdlEventPump _pump;
    std::unique_ptr<BoardCursor> _cursor;
    std::unique_ptr<ButtonFocus> _focus;
};

TEST_F(ButtonFocusTest, WhileTheBoardPlaysTheArrowsAreTheBoardsAndADialogTakesThemOver) {
    keys({SDLK_LEFT});
    EXPECT_TRUE(BoardCursor::cell()) << "the board's cursor";
    EXPECT_EQ(_focus->focused(), nullptr);

    keys({SDLK_p});
    ASSERT_TRUE(TopLayer::getInstance()->isShown(TopLayer::Dialog::Pause));
    advance(1);  // the dialog slides in
    const auto cell = BoardCursor::cell();
    keys({SDLK_DOWN});  // shows the focus on the dialog's first button
    ASSERT_NE(_focus->focused(), nullptr);
    EXPECT_EQ(BoardCursor::cell()->y, cell->y) << "the board's cursor stays put";
    std::set<const WButtonSprite*> visited;
    // Three presses to the right, then three down, noting the focus before each one. Three
    // different buttons are enough, so the test does not depend on the dialog's exact layout.
    for (int i = 0; i < 6; ++i) {
        visited.insert(_focus->focused());
        keys({i < 3 ? SDLK_RIGHT : SDLK_DOWN});
    }
    EXPECT_GE(visited.size(), 3u) << "the arrows go from button to button";

    auto* pause =
        dynamic_cast<BoxPause*>(TopLayer::getInstance()->getDialog(TopLayer::Dialog::Pause));
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(walkTo(pause->getMusicButton()));
    // The button switches the music, so the expected 0 relies on the volume being on beforehand.
    keys({SDLK_RETURN});
    advance(0.1f);
    EXPECT_EQ(SettingController::getInstance()->getVolumeBackground(), 0.0f)
        << "Enter presses the button in focus";
}

TEST_F(ButtonFocusTest, TheResultOfAGameIsReachedByTheKeys) {
    // Ends the game directly, without playing it out, to bring up the result box.
    game()->_endGameNormal();
    advance(4);  // the result's buttons come alive
    BoxResult* result = game()->getBoxResult();
    ASSERT_NE(result, nullptr);
    keys({SDLK_RIGHT});
    ASSERT_NE(_focus->focused(), nullptr);
    bool onResult = false;
    for (WButtonSprite* button : result->getButtons()) {
        // The arrow may land on whichever button comes first, as long as it belongs to the result
        // box.
        onResult = onResult || button == _focus->focused();
    }
    EXPECT_TRUE(onResult);
    const int before = sceneType();
    ASSERT_TRUE(walkTo(result->getButtons().front()));
    keys({SDLK_SPACE});
    advance(2);
    // The button may open another scene or replace the result within the same one, so either
    // change counts. The old pointer is only compared here, not followed, since its box may be
    // gone.
    EXPECT_TRUE(sceneType() != before || game()->getBoxResult() != result)
        << "the pressed button leads on";
}

}  // namespace
}  // namespace tessaro::testing
