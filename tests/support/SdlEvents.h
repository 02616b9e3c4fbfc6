// SdlEvents: events put on SDL's own queue, as the platform puts them there, for tests that run
// them through the real event pump (SDL's event subsystem must be initialised).
//
//     tessaro::testing::pushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
//     tessaro::testing::pushEvent(SDL_APP_WILLENTERBACKGROUND);
//     pump.pollAll();
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace tessaro::testing {

inline void pushOnQueue(SDL_Event& event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// An event that carries nothing but its type (the app's life, a render reset).
inline void pushEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    pushOnQueue(event);
}

// A finger at a fraction of the window (0 to 1 from the top left), as a touch screen gives it.
inline void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1;
    pushOnQueue(event);
}

inline void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    pushOnQueue(event);
}

// Each key pressed and released in turn, as a keyboard sends them (no scancode).
inline void pushKeyTaps(std::initializer_list<SDL_Keycode> keys) {
    for (SDL_Keycode key : keys) {
        pushKey(SDL_KEYDOWN, key, SDL_SCANCODE_UNKNOWN);
        pushKey(SDL_KEYUP, key, SDL_SCANCODE_UNKNOWN);
    }
}

}  // namespace tessaro::testing
