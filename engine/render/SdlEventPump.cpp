/*
 * Turns SDL's event queue into touches, key events and calls on the application and the hooks. A
 * poll updates the controllers, then hands each queued event to one switch, which passes fingers,
 * keys, controllers and window events on to their own handlers. The mouse plays as touch 0 and
 * fingers take ids from 1 up, so the two cannot collide. Held touches are remembered until they
 * end, because going to the background has to cancel them. A background flag folds SDL's several
 * signals for leaving and returning into one application call each.
 */
#include "engine/render/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/WindowSystemWatch.h"

namespace engine {
namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode key;
};

// Escape on a desktop is what the back key is on a phone.
constexpr KeyMapping kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Back},  {SDLK_AC_BACK, KeyCode::Back}, {SDLK_MENU, KeyCode::Menu},
    {SDLK_RETURN, KeyCode::Enter}, {SDLK_SPACE, KeyCode::Space},  {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},  {SDLK_UP, KeyCode::Up},        {SDLK_DOWN, KeyCode::Down},
    {SDLK_F11, KeyCode::F11},      {SDLK_h, KeyCode::H},          {SDLK_p, KeyCode::P},
};

struct ButtonMapping {
    Uint8 button;
    KeyCode key;
};

// A game controller plays as the keyboard does: the pad moves, A picks, B is the back key.
constexpr ButtonMapping kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
    {SDL_CONTROLLER_BUTTON_A, KeyCode::Enter},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::Back},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::H},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::P},
};

// A key missing from the table is still reported, as Other, so listeners hear of it.
KeyCode keyOf(SDL_Keycode key) {
    for (const auto& mapping : kKeys) {
        if (mapping.sdl == key) {
            return mapping.key;
        }
    }
    return KeyCode::Other;
}

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

}  // namespace

SdlEventPump::SdlEventPump() {
    // Stops SDL from updating joysticks whenever it pumps events; updateControllers then decides
    // when that work is done.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // On a phone the back key is the game's on every screen: SDL's activity must not end itself
    // on it (the game quits on a second back at home).
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

SdlEventPump::~SdlEventPump() {
    // Hints hold for the whole process, so they are put back once the pump is gone.
    SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
    SDL_ResetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON);
}

void SdlEventPump::pollAll() {
    // Before the queue is read, so that what the controllers did this frame is read with it.
    updateControllers();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
    }
}

// Chooses between a full poll, which makes SDL ask the window system, and a quiet one that reads
// only what SDL has already queued. The counter bounds the quiet ones: at most kQuietPolls - 1
// come in a row before a full poll, even if the watch reports nothing. Any full poll made here
// starts the count again.
void SdlEventPump::pollAll(const WindowSystemWatch& watch, bool spokeToWindowSystem) {
    if (spokeToWindowSystem || ++_quietPolls >= kQuietPolls || watch.mayHaveInput()) {
        _quietPolls = 0;
        pollAll();
        return;
    }
    updateControllers();
    readQueue();
}

void SdlEventPump::readQueue() {
    SDL_Event events[16];
    int count = 0;
    // SDL_PeepEvents takes events out without pumping, which is what keeps this path quiet. With
    // 20 queued, the rounds take 16, then 4, then 0 and stop; an error's negative count stops it
    // too.
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < count; ++i) {
            handle(events[i]);
        }
    }
}

// With no controller open, an update happens only on every kPlugCheckPolls-th call, just to notice
// one being plugged in. Once one is open, each call updates, so its buttons arrive without delay.
void SdlEventPump::updateControllers() {
    if (_controllers.empty() && ++_pollsSincePlugCheck < kPlugCheckPolls) {
        return;
    }
    _pollsSincePlugCheck = 0;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_GameControllerUpdate();
    }
}

void SdlEventPump::handle(const SDL_Event& event) {
    // Mouse positions come in window points while touches are dispatched in pixels: at 2 pixels a
    // point, (100, 50) becomes (200, 100).
    auto windowPoint = [this](int x, int y) {
        return Vec2(static_cast<float>(x) * _pixelsPerPoint,
                    static_cast<float>(y) * _pixelsPerPoint);
    };
    switch (event.type) {
        case SDL_QUIT:
            if (_hooks.quit) {
                _hooks.quit();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. They are left
            // out, or one finger would arrive twice, under its own id and as touch 0.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                _mouseAt = windowPoint(event.button.x, event.button.y);
                dispatcher().dispatchTouchBegan(0, _mouseAt);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && _mouseDown) {
                _mouseAt = windowPoint(event.motion.x, event.motion.y);
                dispatcher().dispatchTouchMoved(0, _mouseAt);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // After enterBackground has cancelled the press, _mouseDown is false and a late
            // release is dropped, so a touch is not both cancelled and ended.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                _mouseDown) {
                _mouseDown = false;
                dispatcher().dispatchTouchEnded(0, windowPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handleController(event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            // Not yet: the drawing surface comes back with the next event.
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_APP_LOWMEMORY:
            if (_application) {
                _application->applicationDidReceiveMemoryWarning();
            }
            break;
        case SDL_APP_TERMINATING:
            // The system ends the app: stop as a quit does, while there is still time to.
            if (_hooks.quit) {
                _hooks.quit();
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            if (_hooks.renderReset) {
                // The hook receives true when the whole device was reset and false when only the
                // render targets lost their contents.
                _hooks.renderReset(event.type == SDL_RENDER_DEVICE_RESET);
            }
            Director::getInstance()->markDirty();
            break;
        default:
            break;
    }
}

void SdlEventPump::handleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // Finger positions are fractions of the window; the frame is the window in pixels.
    const Size& frame = Director::getInstance()->getFrameSize();
    Vec2 point(finger.x * frame.width, finger.y * frame.height);
    auto known = _fingers.find(finger.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (known != _fingers.end()) {
            return;
        }
        // The new id is one above the highest held. With 1 and 2 down the next finger gets 3, and
        // still 3 if 1 has lifted meanwhile; numbering returns to 1 when no finger is held.
        int id = 1;
        for (const auto& [sdlId, held] : _fingers) {
            id = std::max(id, held.id + 1);
        }
        _fingers[finger.fingerId] = Held{id, point};
        dispatcher().dispatchTouchBegan(id, point);
        return;
    }
    // Covers fingers that enterBackground cancelled: their later moves and lifts find no entry and
    // are dropped.
    if (known == _fingers.end()) {
        return;
    }
    known->second.at = point;
    if (event.type == SDL_FINGERMOTION) {
        dispatcher().dispatchTouchMoved(known->second.id, point);
    } else {
        // The id is copied because erasing invalidates the iterator, and the finger is out of the
        // map before listeners run.
        int id = known->second.id;
        _fingers.erase(known);
        dispatcher().dispatchTouchEnded(id, point);
    }
}

void SdlEventPump::handleKey(const SDL_Event& event) {
    bool pressed = event.type == SDL_KEYDOWN;
    if (pressed && event.key.repeat) {
        return;
    }
    SDL_Keycode key = event.key.keysym.sym;
    bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (pressed && (key == SDLK_F11 || (alt && key == SDLK_RETURN))) {
        if (_hooks.toggleFullscreen) {
            _hooks.toggleFullscreen();
        }
        return;
    }
    // The press went to the fullscreen hook, so its release is held back as well; listeners would
    // otherwise get a release without a press.
    if (!pressed && (key == SDLK_F11 || (alt && key == SDLK_RETURN))) {
        return;
    }
    dispatcher().dispatchKeyEvent(keyOf(key), pressed);
}

// Controllers are kept under their instance id because the removal event looks them up by it.
// Opening is needed for SDL to report their buttons; a failed open leaves the map unchanged.
// Unlike unlisted keys, unlisted buttons dispatch nothing.
void SdlEventPump::handleController(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // The added event names a device index; every later one the controller's own id.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
            _controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] =
                controller;
        }
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto open = _controllers.find(event.cdevice.which);
        if (open != _controllers.end()) {
            SDL_GameControllerClose(open->second);
            _controllers.erase(open);
        }
        return;
    }
    for (const auto& mapping : kButtons) {
        if (mapping.button == event.cbutton.button) {
            dispatcher().dispatchKeyEvent(mapping.key, event.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
    }
}

// Emptying the map also sends updateControllers back to its occasional plug check and makes a
// second call harmless.
void SdlEventPump::closeControllers() {
    for (const auto& [id, controller] : _controllers) {
        SDL_GameControllerClose(controller);
    }
    _controllers.clear();
}

void SdlEventPump::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (_hooks.resized) {
                _hooks.resized();
            }
            Director::getInstance()->markDirty();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // With a hook set, it alone decides what to redraw; without one the Director is marked
            // dirty.
            if (_hooks.exposed) {
                _hooks.exposed();
            } else {
                Director::getInstance()->markDirty();
            }
            break;
        // Losing focus counts as leaving even while the window stays visible.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        default:
            break;
    }
}

// The flag is set first, so a following signal, such as minimising after losing focus, returns at
// once. Touches are cancelled before the application is told, so it enters the background with
// none held here.
void SdlEventPump::enterBackground() {
    if (_background) {
        return;
    }
    _background = true;
    // A finger or button held while the window goes away never comes up: end it now.
    if (_mouseDown) {
        _mouseDown = false;
        dispatcher().dispatchTouchCancelled(0, _mouseAt);
    }
    for (const auto& [sdlId, held] : _fingers) {
        dispatcher().dispatchTouchCancelled(held.id, held.at);
    }
    _fingers.clear();
    if (_application) {
        _application->applicationDidEnterBackground();
    }
}

// Does nothing unless enterBackground ran before, so focus gained and restored arriving together
// give one call.
void SdlEventPump::enterForeground() {
    if (!_background) {
        return;
    }
    _background = false;
    if (_application) {
        _application->applicationWillEnterForeground();
    }
}

}  // namespace engine
