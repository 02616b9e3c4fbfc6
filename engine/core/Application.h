// Application: what the platform tells the game about its life, and what the game asks for
// before the drawing surface exists.
//
//     class Game : public engine::Application {
//         bool applicationDidFinishLaunching() override { ... return true; }
//         void applicationDidEnterBackground() override { director->stopAnimation(); }
//         void applicationWillEnterForeground() override { director->startAnimation(); }
//     };
#pragma once

namespace engine {

struct SurfaceAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

class Application {
  public:
    virtual ~Application();

    // Asked before the window or surface is made.
    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The system is short of memory: let go of what can be made again.
    virtual void applicationDidReceiveMemoryWarning() {}
};

}  // namespace engine
