// WindowRenderer: the accelerated window path. It draws every frame whole through a vsynced
// SDL_Renderer (the GPU's OpenGL), falling back to SDL's own software renderer when no driver
// answers. High-DPI aware: the Director's frame size is the renderer's output size in pixels,
// which may exceed the window's size in points. WindowPath chooses it where a GPU is present.
//
//     auto renderer = std::make_unique<engine::WindowRenderer>(std::move(window));
//     if (renderer->start()) director->setRenderer(std::move(renderer));
#pragma once

#include <memory>
#include <string>

#include "engine/render/SdlGeometryRenderer.h"
#include "engine/render/SdlWindow.h"

struct SDL_Surface;

namespace engine {

class WindowRenderer : public SdlGeometryRenderer, public DesktopWindow {
  public:
    explicit WindowRenderer(SdlWindow window);
    ~WindowRenderer() override;

    // False (with a log line) when no renderer at all can draw into the window.
    bool start();
    // The SDL renderer's name ("opengl", "software", ...) and, for OpenGL, the rasteriser's.
    const std::string& drawingWith() const { return _drawingWith; }
    // Whether the pixels are made by the CPU after all (Mesa's llvmpipe, SDL's software).
    bool isSoftwareRasterised() const { return _softwareRasterised; }

    void toggleFullscreen() override;
    float pixelsPerPoint() const override;
    void refreshFrameSize() override;
    void exposed() override;
    // A lost device gets a new SDL renderer for the same window; each texture uploads itself
    // into it when next drawn (its old upload went with the old renderer).
    void renderReset(bool deviceLost) override;
    SDL_Window* sdlWindow() const override { return _window.get(); }
    void keepNextFrame() override { _keepNextFrame = true; }
    bool saveScreenshot(const std::string& path) override;

  protected:
    void finishFrame() override;

  private:
    SdlWindow _window;
    std::string _drawingWith;
    bool _softwareRasterised = false;
    // The pixels of the last frame asked for, read back before it was shown.
    std::shared_ptr<SDL_Surface> _kept;
    bool _keepNextFrame = false;
};

}  // namespace engine
