// WindowRenderer: a resizable desktop window with a vsynced accelerated renderer (software
// when no GPU driver answers). High-DPI aware: the Director's frame size is the renderer's
// output size in pixels, which may exceed the window's size in points.
//
//     auto window = std::make_unique<engine::WindowRenderer>();
//     if (window->open("Kelm_Tessaro", 480, 853)) director->setRenderer(std::move(window));
#pragma once

#include <memory>
#include <string>

#include "engine/render/SdlGeometryRenderer.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

class WindowRenderer : public SdlGeometryRenderer {
  public:
    WindowRenderer();
    ~WindowRenderer() override;

    // False (with a log line) when no window can be made.
    bool open(const std::string& title, int width, int height);
    SDL_Window* getWindow() const { return _window; }
    unsigned getWindowId() const;
    void toggleFullscreen();
    bool isFullscreen() const;
    // Output pixels per window point (2 on a doubled display); mouse positions scale by it.
    float pixelsPerPoint() const;
    // Reads the output size again (after a resize) and hands it to the Director.
    void refreshFrameSize();
    void keepNextFrame() override { _keepNextFrame = true; }
    bool saveScreenshot(const std::string& path) override;

  protected:
    void finishFrame() override;

  private:
    SDL_Window* _window = nullptr;
    // The pixels of the last frame asked for, read back before it was shown.
    std::shared_ptr<SDL_Surface> _kept;
    bool _keepNextFrame = false;
};

}  // namespace engine
