// SdlEventPump: turns SDL's events into the engine's input. The mouse is touch 0 and each finger
// a touch of its own (a finger's synthetic mouse events are ignored, so one finger is never two
// touches); Escape and the Android back key are KeyCode::Back; losing focus or being minimised
// sends the application to the background and getting them back brings it to the foreground.
// On a phone SDL sends the app's life as events: entering the background (either of its two
// events) stops the game until it has come back to the foreground (the second of those two, when
// its surface is there again); low memory asks the application to let caches go; terminating
// is a quit. A lost render device or lost render targets are handed to the renderReset hook.
// Game controllers are opened as they are plugged in and play as the keyboard: the pad is the
// arrow keys, A is Enter, B the back key, X is H (the hint) and Start is P (pause). The pump
// reads the controllers itself rather than on each of SDL's event pumps: every poll while one
// is open, so a press is answered in the frame that sees it, and a few times a second while
// none is, which is soon enough to notice one being plugged in and spares the device lists'
// checks in the other frames.
// Window positions are scaled to output pixels, which the Director maps through show-all.
//
//     engine::SdlEventPump pump;
//     pump.setHooks({.quit = [&] { running = false; }, .toggleFullscreen = [&] { ... }});
//     pump.setApplication(&app);
//     director->setInputPump([&] { pump.pollAll(); });
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/base/Vec2.h"

union SDL_Event;
struct _SDL_GameController;  // SDL's SDL_GameController

namespace engine {

class Application;
class WindowSystemWatch;

class SdlEventPump {
  public:
    // Polls between looks for a newly plugged controller while none is open (a quarter of a
    // second at 60 polls a second).
    static constexpr int kPlugCheckPolls = 15;

    SdlEventPump();
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    struct Hooks {
        std::function<void()> quit;
        std::function<void()> toggleFullscreen;
        std::function<void()> resized;  // the window's output size changed
        std::function<void()> exposed;  // the window system lost the window's pixels
        // The drawing device lost its uploads (true) or only its render targets (false).
        std::function<void(bool deviceLost)> renderReset;
    };

    void setHooks(Hooks hooks) { _hooks = std::move(hooks); }
    void setApplication(Application* application) { _application = application; }
    // Output pixels per window point, for high-DPI windows.
    void setPixelsPerPoint(float ratio) { _pixelsPerPoint = ratio; }

    // Handles every pending event.
    void pollAll();
    // The same, but SDL's look at the window system is skipped while `watch` knows it quiet
    // and nothing spoke to it since the last poll (drawing reads the connection while it waits
    // for the window system, and may leave events with Xlib), kQuietPolls polls in a row at
    // most: what SDL does on a timer there (a focus change it holds back, the screen saver,
    // Ctrl+C) waits a tenth of a second more at worst. Controllers and the events other
    // threads post are read every time.
    void pollAll(const WindowSystemWatch& watch, bool spokeToWindowSystem);
    static constexpr int kQuietPolls = 6;
    void handle(const SDL_Event& event);
    bool isInBackground() const { return _background; }
    // Background and foreground as the platform would send them (scripts use these too).
    void enterBackground();
    void enterForeground();
    // Lets go of the controllers opened so far (before SDL shuts down).
    void closeControllers();
    // A controller's presses reach no socket a sleep could watch: it is read every frame.
    bool hasControllers() const { return !_controllers.empty(); }

  private:
    void updateControllers();
    void readQueue();
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    void handleController(const SDL_Event& event);

    Hooks _hooks;
    Application* _application = nullptr;
    float _pixelsPerPoint = 1;
    bool _mouseDown = false;
    bool _background = false;
    // Where each touch was last seen: a cancel reports it there.
    struct Held {
        int id = 0;
        Vec2 at;
    };
    Vec2 _mouseAt;
    // SDL finger ids to touches; touch id 0 stays the mouse's.
    std::map<std::int64_t, Held> _fingers;
    // Open game controllers by their joystick instance id.
    std::map<std::int32_t, ::_SDL_GameController*> _controllers;
    int _pollsSincePlugCheck = kPlugCheckPolls;
    int _quietPolls = 0;
};

}  // namespace engine
