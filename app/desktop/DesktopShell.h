// DesktopShell: the desktop stand-in for the phone's host. It opens the window (or the
// offscreen surface with --headless), pumps SDL's events into the engine, runs the input
// script, and drives the Director's fixed 1/60 s steps: paced by real time (sleeping until the
// next step that can change anything, drawing once per shown frame), or back to back as fast as
// they run (--fixed-step).
//
//     DesktopShell shell(options);
//     GameApplication app({.quit = [&] { shell.requestQuit(); }});
//     return shell.run(app);   // the program's exit code
#pragma once

#include <functional>
#include <memory>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/FrameMeter.h"
#include "app/desktop/ScriptRunner.h"
#include "app/desktop/StartupReport.h"
#include "app/desktop/WakeableSleep.h"
#include "app/desktop/WindowMemory.h"
#include "engine/render/SdlEventPump.h"
#include "engine/render/WindowSystemWatch.h"

namespace engine {
class Application;
class DesktopWindow;
}  // namespace engine

namespace tessaro::desktop {

class DesktopShell {
  public:
    static constexpr const char* kWindowTitle = "Kelm_Tessaro";
    // With --verbose, each turn of the loop slower than this is logged with what it did.
    static constexpr double kSlowFrameSeconds = 0.008;
    // The longest the window loop sleeps while nothing can change (0.25 s): SDL's timed work
    // with the window system and a controller plugged in are noticed within it.
    static constexpr int kLongestSleepFrames = 15;
    // A sleep of this many frames or more ends with SDL's full look at the window system.
    static constexpr int kFullLookFrames = 6;

    explicit DesktopShell(DesktopOptions options);
    ~DesktopShell();

    // The script runner, for the game to register its own commands before run().
    ScriptRunner& scriptRunner() { return *_script; }
    // Launches `application` and runs until the window closes or the script ends.
    int run(engine::Application& application);
    void requestQuit() { _quit = true; }
    // Runs once the game has launched, just before the first frame: what the game adds to the
    // engine from here on is let go by the frames' own clean-up, even on an early exit.
    void setReadyHook(std::function<void()> hook) { _ready = std::move(hook); }
    // The platform's background and foreground, for the game's own script commands.
    void enterBackground() { _pump.enterBackground(); }
    void enterForeground() { _pump.enterForeground(); }

  private:
    bool openOutput();
    void loop();
    void pollWindow();
    // The frames the loop may let pass before the step that can change anything next is run.
    int framesToNextChange() const;
    // Sleeps until that step is due, or input comes; returns the sleep it planned.
    double sleepUntilNextChange();
    // What the first frame need not wait for, once it is on the window.
    void finishStartup();
    // Writes the window's size and full-screen choice down when the player changed them.
    void keepPlacement();
    // The placement shrunk to fit the screen, where there is a real one.
    WindowPlacement onScreen(const WindowPlacement& asked) const;
    void toggleFullscreen();

    DesktopOptions _options;
    StartupReport _startup;
    engine::SdlEventPump _pump;
    std::unique_ptr<ScriptRunner> _script;
    FrameMeter _meter;
    WakeableSleep _sleep;
    engine::DesktopWindow* _window = nullptr;  // the Director's renderer, seen as a window
    // Tells the pump when the window system has nothing for it (a window on X11 only).
    std::unique_ptr<engine::WindowSystemWatch> _watch;
    unsigned long long _drawnAtPoll = 0;
    bool _windowTouched = false;  // the shell changed the window since the last poll
    bool _quit = false;
    std::function<void()> _ready;
    std::unique_ptr<WindowMemory> _memory;
    WindowPlacement _placement;      // the window as it is
    WindowPlacement _remembered;     // what the file holds, or should: the player's own choices
    bool _kept = false;              // the file holds _remembered
    bool _frameAfterLaunch = false;  // laid out for the size asked; the window's own comes next
    bool _started = false;           // the first frame was shown and finishStartup() ran
};

}  // namespace tessaro::desktop
