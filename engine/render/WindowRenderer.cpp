#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

WindowRenderer::WindowRenderer() = default;

WindowRenderer::~WindowRenderer() {
    detach();
    if (_window) {
        SDL_DestroyWindow(_window);
    }
}

bool WindowRenderer::open(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WindowRenderer: no video: %s", SDL_GetError());
        return false;
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        log("WindowRenderer: no window: %s", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log("WindowRenderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("WindowRenderer: no renderer: %s", SDL_GetError());
        return false;
    }
    attach(renderer);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        log("WindowRenderer: drawing with %s", info.name);
    }
    refreshFrameSize();
    return true;
}

unsigned WindowRenderer::getWindowId() const {
    return _window ? SDL_GetWindowID(_window) : 0;
}

void WindowRenderer::toggleFullscreen() {
    if (!_window) {
        return;
    }
    SDL_SetWindowFullscreen(_window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    refreshFrameSize();
}

bool WindowRenderer::isFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

float WindowRenderer::pixelsPerPoint() const {
    if (!_window || !sdlRenderer()) {
        return 1;
    }
    int points = 0, h = 0, pixels = 0;
    SDL_GetWindowSize(_window, &points, &h);
    SDL_GetRendererOutputSize(sdlRenderer().get(), &pixels, &h);
    return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1;
}

void WindowRenderer::refreshFrameSize() {
    if (!sdlRenderer()) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer().get(), &w, &h);
    if (w > 0 && h > 0) {
        Director::getInstance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    }
}

void WindowRenderer::finishFrame() {
    if (!sdlRenderer()) {
        return;
    }
    if (_keepNextFrame) {
        // Read back before presenting: afterwards the back buffer's contents are undefined.
        _keepNextFrame = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer().get(), &w, &h);
        _kept.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888),
                    SDL_FreeSurface);
        if (_kept && SDL_RenderReadPixels(sdlRenderer().get(), nullptr, SDL_PIXELFORMAT_ABGR8888,
                                          _kept->pixels, _kept->pitch) != 0) {
            log("WindowRenderer: could not read the frame back: %s", SDL_GetError());
            _kept.reset();
        }
    }
    SDL_RenderPresent(sdlRenderer().get());
}

bool WindowRenderer::saveScreenshot(const std::string& path) {
    if (!_kept) {
        return false;
    }
    if (IMG_SavePNG(_kept.get(), path.c_str()) != 0) {
        log("WindowRenderer: could not write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
