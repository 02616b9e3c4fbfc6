/*
 * Opens an SDL renderer on the window, works out whether a GPU or the CPU makes its pixels, and
 * presents finished frames. start() comes first; the methods that use the renderer return early
 * while there is none. The output size in pixels goes to the Director at the end of start() and
 * whenever refreshFrameSize() runs. A screenshot takes two steps: a flag set beforehand makes
 * finishFrame() copy the pixels into _kept, and saveScreenshot() writes that copy out.
 */
#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

namespace {

// The OpenGL rasteriser's name, read through SDL so the program needs no GL library of its own.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // glGetString needs a current GL context, so this is called only once start() has created an
    // OpenGL renderer.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool namesSoftwareRasteriser(const std::string& name) {
    // Matched as substrings, because drivers add details after the word. An empty name matches
    // none and counts as hardware.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"}) {
        if (name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

WindowRenderer::WindowRenderer(SdlWindow window) : _window(std::move(window)) {}

WindowRenderer::~WindowRenderer() {
    // The members, _window among them, are destroyed after this body and the base class later
    // still, so the renderer is let go here while its window exists.
    detach();
}

bool WindowRenderer::start() {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log("WindowRenderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("WindowRenderer: no renderer: %s", SDL_GetError());
        return false;
    }
    attach(renderer);
    SDL_RendererInfo info;
    _drawingWith = SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
    _softwareRasterised = _drawingWith == "software";
    // Tests for a prefix, so "opengles2" is looked into as well as "opengl".
    if (_drawingWith.rfind("opengl", 0) == 0) {
        std::string gl = glRendererName();
        _drawingWith += " (" + gl + ")";
        _softwareRasterised = namesSoftwareRasteriser(gl);
    }
    refreshFrameSize();
    return true;
}

void WindowRenderer::toggleFullscreen() {
    _window.toggleFullscreen();
    refreshFrameSize();
}

float WindowRenderer::pixelsPerPoint() const {
    int points = _window.widthInPoints(), pixels = 0, h = 0;
    if (!sdlRenderer() || points <= 0) {
        return 1;
    }
    // For example, 2880 pixels across 1440 points give 2.
    SDL_GetRendererOutputSize(sdlRenderer().get(), &pixels, &h);
    return static_cast<float>(pixels) / static_cast<float>(points);
}

void WindowRenderer::exposed() {
    // The whole frame is drawn again: an accelerated back buffer keeps nothing between frames.
    Director::getInstance()->markDirty();
}

void WindowRenderer::renderReset(bool deviceLost) {
    if (deviceLost) {
        // What the old renderer held is gone with its device: let it go and start again.
        _kept.reset();
        // SDL allows one renderer per window, so the old one must go before start() creates
        // another.
        detach();
        if (!start()) {
            log("WindowRenderer: nothing draws after the device was lost");
        }
    }
    Director::getInstance()->markDirty();
}

void WindowRenderer::refreshFrameSize() {
    if (!sdlRenderer()) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer().get(), &w, &h);
    // A failed query leaves both at 0; the Director then keeps its last size.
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
        // Surface and read-back share one pixel format, so the rows land without conversion.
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
