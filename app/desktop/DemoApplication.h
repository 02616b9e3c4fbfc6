// DemoApplication: the engine's demo as an application, standing in for the game until the game
// is built: it fixes the design resolution and shows the DemoScene.
//
//     DemoApplication app([&] { shell.requestQuit(); });
//     shell.run(app);
#pragma once

#include <functional>

#include "engine/core/Application.h"

namespace tessaro::desktop {

class DemoApplication : public engine::Application {
  public:
    explicit DemoApplication(std::function<void()> onBack) : _onBack(std::move(onBack)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

  private:
    std::function<void()> _onBack;
};

}  // namespace tessaro::desktop
