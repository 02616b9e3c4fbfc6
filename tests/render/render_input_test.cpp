// SDL's input as the engine's, put on SDL's own queue as the platform puts it there: mouse and
// fingers as touches through show-all, keys, focus, and a phone's life.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/SdlEventPump.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SdlEvents.h"

namespace {

using engine::Vec2;

// Puts SDL events on SDL's queue, lets the pump poll them, and checks what comes out at the
// engine's end. Touches and keys travel from the pump through the director's dispatcher to two
// listeners, which write them into the fixture's lists; background, foreground and memory events
// end as counts in the application handed to the pump, and quitting and fullscreen as calls of its
// hooks. The helpers poll straight after pushing, so a check on the next line already sees the
// result. The lists and counts grow through a test, so expected numbers are running totals.
class Lifecycle : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    void applicationDidReceiveMemoryWarning() override { ++memoryWarnings; }
    int backgrounds = 0, foregrounds = 0, memoryWarnings = 0;
};

class InputTest : public tessaro::testing::EngineTest {
  protected:
    // One touch callback as it arrived: the engine's own touch id, not SDL's finger id, the place
    // in design coordinates, and the first letter of began, moved, ended or cancelled.
    struct Seen {
        int id;
        Vec2 at;
        char phase;  // b, m, e, c
    };

    void SetUp() override {
        EngineTest::SetUp();
        // SDL counts the starts of a subsystem, so this one is matched by the quit in TearDown.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({t->getId(), t->getLocation(), 'b'});
            // Takes the touch; the tests count on its later phases coming to this listener too.
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({t->getId(), t->getLocation(), 'm'});
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({t->getId(), t->getLocation(), 'e'});
        };
        touches->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({t->getId(), t->getLocation(), 'c'});
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) {
            pressedKeys.push_back(key);
        };
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            released.push_back(key);
        };
        director().getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1);
        pump.setApplication(&app);
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }
    // Through SDL's queue and the pump's poll, as a frame reads it.
    void send(SDL_Event& e) {
        tessaro::testing::pushOnQueue(e);
        pump.pollAll();
    }

    // Motion and button events are different members of SDL's event union, so the fields must be
    // written through the one that fits the type. The default device, 0, stands for a real mouse;
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a finger.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        send(e);
    }
    // Unlike the mouse's window points, x and y are fractions of the window from 0 to 1, with y
    // running down.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        tessaro::testing::pushFinger(type, id, x, y);
        pump.pollAll();
    }
    void key(Uint32 type, SDL_Keycode code, Uint16 mod = 0,
             SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        tessaro::testing::pushKey(type, code, scancode, mod);
        pump.pollAll();
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        send(e);
    }
    void life(Uint32 type) {
        tessaro::testing::pushEvent(type);
        pump.pollAll();
    }

    engine::SdlEventPump pump;
    Lifecycle app;
    std::vector<Seen> seen;
    std::vector<engine::KeyCode> pressedKeys;
    std::vector<engine::KeyCode> released;
};

TEST_F(InputTest, ClickOnLetterboxedWindowMapsToTheDesignPoint) {
    struct Case {
        float frameWidth, frameHeight, pixelsPerPoint;
        int x, y;  // window points
        Vec2 design;
    } cases[] = {
        {960, 853, 1, 340, 803, Vec2(100, 50)},       // bars left and right, 240 each
        {480, 1706, 1, 100, 1229, Vec2(100, 50.5f)},  // bars above and below, 426.5 each
        {960, 1706, 2, 50, 400, Vec2(50, 453)},       // a doubled display: points are 2 pixels
    };
    // Window y runs down and design y runs up. In the first case x is 340 - 240 = 100 and y is 853
    // - 803 = 50. In the second, y is 1706 - 1229 - 426.5 = 50.5. In the third, the point (50,
    // 400) is pixel (100, 800), and at scale 2 that gives x = 100 / 2 = 50 and y = (1706 - 800) /
    // 2 = 453.
    for (const auto& c : cases) {
        seen.clear();
        director().setFrameSize(c.frameWidth, c.frameHeight);
        pump.setPixelsPerPoint(c.pixelsPerPoint);
        mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        mouse(SDL_MOUSEMOTION, c.x, c.y);
        mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        // A motion that goes nowhere is still reported, hence three entries.
        ASSERT_EQ(seen.size(), 3u);
        // The mouse is touch 0; fingers are numbered from 1, so the two cannot be confused.
        EXPECT_EQ(seen[0].id, 0);
        EXPECT_NEAR(seen[0].at.x, c.design.x, 0.01f) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_NEAR(seen[0].at.y, c.design.y, 0.01f) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(seen[2].phase, 'e');
    }
}

TEST_F(InputTest, FingersAreTouchesOfTheirOwnAndNeverAlsoTheMouse) {
    director().setFrameSize(960, 853);
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 480, 426, SDL_TOUCH_MOUSEID);  // SDL's copy of the same finger
    finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 480, 426, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 78, 0.25f, 0.5f);
    // Six events went in; the two mouse copies must leave no trace.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, 1);
    EXPECT_NEAR(seen[0].at.x, 240, 0.01f);
    EXPECT_NEAR(seen[0].at.y, 426.5f, 0.01f);
    EXPECT_EQ(seen[1].id, 2);
    // A quarter of 960 is pixel 240, just where the left bar ends, so this is the design's left
    // edge.
    EXPECT_NEAR(seen[1].at.x, 0, 0.01f);
    EXPECT_EQ(seen[2].id, 1);
    EXPECT_EQ(seen[3].id, 2);
    // A mouse button without a press first is no touch either.
    mouse(SDL_MOUSEBUTTONUP, 10, 10);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(InputTest, SeveralFingersAtOnceAreTouchesOfTheirOwnAtTheirFractionsOfTheWindow) {
    // A phone standing up, 1080 x 1920 pixels: the design (480 x 853) fills it at 2.25, with a
    // bar of 0.375 pixels above and below.
    director().setFrameSize(1080, 1920);
    finger(SDL_FINGERDOWN, 11, 0.25f, 0.75f);
    finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 13, 1.0f, 0.0f);
    finger(SDL_FINGERMOTION, 12, 0.6f, 0.5f);
    finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f);  // a finger never seen down is nobody's touch
    finger(SDL_FINGERUP, 11, 0.25f, 0.75f);
    finger(SDL_FINGERDOWN, 14, 0.1f, 0.9f);  // a new finger while two are held
    finger(SDL_FINGERUP, 13, 1.0f, 0.0f);
    finger(SDL_FINGERUP, 12, 0.6f, 0.5f);
    finger(SDL_FINGERUP, 14, 0.1f, 0.9f);
    // The first finger is at 0.25 * 1080 = 270 pixels, and 270 / 2.25 = 120. It is 1920 - 1440 =
    // 480 pixels from the bottom, less the bar 479.625, which over 2.25 gives 213.17. The third,
    // at the very top, lands at 853.17: inside the bar, above the design, and still a touch.
    // Finger 14 becomes touch 4 although 1 has ended by then, so a freed number is not reused
    // while others are held.
    struct Expected {
        int id;
        char phase;
        Vec2 design;
    } expected[] = {
        {1, 'b', Vec2(120, 213.17f)}, {2, 'b', Vec2(240, 426.5f)},  {3, 'b', Vec2(480, 853.17f)},
        {2, 'm', Vec2(288, 426.5f)},  {1, 'e', Vec2(120, 213.17f)}, {4, 'b', Vec2(48, 85.17f)},
        {3, 'e', Vec2(480, 853.17f)}, {2, 'e', Vec2(288, 426.5f)},  {4, 'e', Vec2(48, 85.17f)},
    };
    // Nine of the ten events, all but finger 99's. It stops the test here on a mismatch, since the
    // loop indexes both lists together.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].id, expected[i].id);
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        EXPECT_NEAR(seen[i].at.x, expected[i].design.x, 0.05f);
        EXPECT_NEAR(seen[i].at.y, expected[i].design.y, 0.05f);
    }
}

TEST_F(InputTest, ThePhonesLifeReachesTheApplicationInItsOrder) {
    int quits = 0;
    // Designated initialisers have to follow the order in which the struct declares its members.
    pump.setHooks({.quit = [&] { ++quits; },
                   .toggleFullscreen = nullptr,
                   .resized = nullptr,
                   .exposed = nullptr,
                   .renderReset = nullptr});
    // Held down before the first step, so that going to the background has a touch to cancel.
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    // The numbers are totals after the event, not changes. The will and did events of one trip to
    // the background count once, and a second return to the foreground changes nothing. A did
    // event alone is enough to start the next trip, which makes 2. Terminating calls quit and
    // leaves the pump in the background.
    struct Step {
        Uint32 event;
        int backgrounds, foregrounds, memoryWarnings, quits;
        bool inBackground;
    } steps[] = {
        {SDL_APP_WILLENTERBACKGROUND, 1, 0, 0, 0, true},
        {SDL_APP_DIDENTERBACKGROUND, 1, 0, 0, 0, true},
        {SDL_APP_LOWMEMORY, 1, 0, 1, 0, true},
        // Not back yet: the drawing surface returns with the next one.
        {SDL_APP_WILLENTERFOREGROUND, 1, 0, 1, 0, true},
        {SDL_APP_DIDENTERFOREGROUND, 1, 1, 1, 0, false},
        {SDL_APP_DIDENTERFOREGROUND, 1, 1, 1, 0, false},
        {SDL_APP_DIDENTERBACKGROUND, 2, 1, 1, 0, true},
        {SDL_APP_TERMINATING, 2, 1, 1, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        life(step.event);
        EXPECT_EQ(app.backgrounds, step.backgrounds);
        EXPECT_EQ(app.foregrounds, step.foregrounds);
        EXPECT_EQ(app.memoryWarnings, step.memoryWarnings);
        EXPECT_EQ(quits, step.quits);
        EXPECT_EQ(pump.isInBackground(), step.inBackground);
    }
    // The finger held when the app went away never comes up: it was cancelled there.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, 'c');
    EXPECT_EQ(seen[1].id, 1);
}

TEST_F(InputTest, EscapeAndAndroidBackAreTheBackKeyAndF11TogglesFullscreen) {
    int toggles = 0;
    pump.setHooks({.quit = nullptr,
                   .toggleFullscreen = [&] { ++toggles; },
                   .resized = nullptr,
                   .exposed = nullptr,
                   .renderReset = nullptr});
    key(SDL_KEYDOWN, SDLK_ESCAPE, 0, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE, 0, SDL_SCANCODE_ESCAPE);
    // The back key as Android's SDL sends it, a held key's repeats included.
    key(SDL_KEYDOWN, SDLK_AC_BACK, 0, SDL_SCANCODE_AC_BACK);
    // Built by hand because key() has no argument for the repeat flag.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_AC_BACK;
    repeat.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    send(repeat);
    key(SDL_KEYUP, SDLK_AC_BACK, 0, SDL_SCANCODE_AC_BACK);
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    // Return with Alt held is the second way to toggle fullscreen.
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    // One Back for Escape and one for Android's key. F11 and Alt with Return are missing because
    // they end at the hook and do not reach the listeners as keys.
    EXPECT_EQ(released,
              (std::vector<engine::KeyCode>{engine::KeyCode::Back, engine::KeyCode::Back}));
    // Two presses as well, so the held key's repeat was dropped rather than passed on as a third.
    EXPECT_EQ(pressedKeys, released);
    // One toggle for each shortcut, though each sent both a press and a release.
    EXPECT_EQ(toggles, 2);
}

TEST_F(InputTest, FocusLossAndMinimiseAreOneBackgroundUntilTheyReturn) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(app.backgrounds, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, 'c');  // the held button will never come up: cancelled
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Looked at only after both events, so it fixes that the pair makes one return, not which of
    // the two brings it.
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_FALSE(pump.isInBackground());
}

}  // namespace

// SDL leaves the controllers to the pump: each press and release of an open controller must be
// read by the very next poll, with nobody else asking SDL to update them.
TEST_F(InputTest, AnOpenControllersPressesAreReadByTheNextPoll) {
    // Starts the events a second time on top of SetUp's; the quit at the end takes back just this
    // start, leaving TearDown its own.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    std::vector<engine::KeyCode> pressed;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&pressed](engine::KeyCode key, engine::Event*) {
        pressed.push_back(key);
    };
    // Stands beside the fixture's keyboard listener, which still has to receive the keys: the
    // releases are read from its list below.
    director().getEventDispatcher()->addEventListenerWithFixedPriority(keys, -2);
    // The result is a device index, which is not the instance id that SDL looks up open joysticks
    // by. The last argument asks for no hats.
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The pump learns of the new device from SDL's queue and opens it during this poll.
    pump.pollAll();
    // SDL finds a joystick by instance id only once it has been opened, so a result here shows
    // that the pump did it.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr) << "the pump did not open the controller";
    for (int press = 0; press < 3; ++press) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        pump.pollAll();
        // An exact count catches a press read a poll late as well as one reported twice.
        EXPECT_EQ(pressed.size(), static_cast<std::size_t>(press + 1)) << "press " << press;
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        pump.pollAll();
        EXPECT_EQ(released.size(), static_cast<std::size_t>(press + 1)) << "release " << press;
    }
    // The controller's A button arrives as the Enter key.
    EXPECT_EQ(released, std::vector<engine::KeyCode>(3, engine::KeyCode::Enter));
    SDL_JoystickDetachVirtual(device);
    // Polled once more so that the pump meets the removal while SDL's controller support is still
    // running; closing the controllers must likewise come before the quit.
    pump.pollAll();
    pump.closeControllers();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}
