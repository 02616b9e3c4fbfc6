// BoardPreviewApplication: the game's start-up as far as it exists, then the board preview.
// Before anything reads a file it installs the enciphered file access and the enciphered store;
// it fixes the design size (480 wide) and the device size (800 wide) from the window's aspect,
// sets the asset search paths, switches audio on and fills the node pool.
//
//     BoardPreviewApplication app([&] { shell.requestQuit(); });
//     shell.run(app);
#pragma once

#include <functional>

#include "engine/core/Application.h"

namespace tessaro::desktop {

class BoardPreviewApplication : public engine::Application {
  public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDeviceWidth = 800;
    static constexpr int kPreloadCount = 200;

    explicit BoardPreviewApplication(std::function<void()> onBack) : _onBack(std::move(onBack)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The enciphered file access (asset root and writable directory from the settings) and store.
    static void installProtection();
    // Design and device sizes from the frame's aspect; the engine draws the design size show-all.
    static void fixSizes();

  private:
    std::function<void()> _onBack;
};

}  // namespace tessaro::desktop
