// GameApplication: what the platform calls when the game starts, goes to the background and
// comes back, or is short of memory; the same steps for the desktop and the phone's host. Start-up
// sets the cipher key before any file is read, fixes the design and device sizes from the frame,
// writes the search paths, prepares what the root scene needs (texts, audio, level count, saved
// progress), fills the tables of screens, dialogs and hooks that the lower libraries own, and runs
// the root scene.
//
//     GameApplication game({.quit = [&] { shell.requestQuit(); }});
//     shell.run(game);
#pragma once

#include <functional>

#include "engine/base/Size.h"
#include "engine/core/Application.h"

class GameApplication : public engine::Application {
  public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDeviceWidth = 800;
    static constexpr float kFrameHeight = 600;
    static constexpr const char* kViewName = "Kelm_Tessaro";
    // Told once a run when the saved store cannot be written, followed by the reason.
    static constexpr const char* kUnsavedNotice = "Progress can't be saved: ";
    // The frame a start-up that makes its own view opens: a 9:16 phone.
    static constexpr float kViewWidth = 320;
    static constexpr float kViewHeight = 568.8f;

    struct Host {
        // The back key on the first screen: the desktop quits, the phone's host takes the key.
        std::function<void()> quit;
    };

    explicit GameApplication(Host host) : _host(std::move(host)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Lets go of the pictures not on show and the decoded sounds not playing; each is read
    // again when next asked for.
    void applicationDidReceiveMemoryWarning() override;

    // The steps one by one, for hosts and tests that need only some of them.
    static void installProtection();
    // Design size 480 wide and device size 800 wide with the frame's aspect; the engine draws
    // the design size show-all.
    static void fixSizes(const engine::Size& frame);
    static void prepareRootScene();
    static void registerScreensAndDialogs();
    void installHooks();

  private:
    Host _host;
};
