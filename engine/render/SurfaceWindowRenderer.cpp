#include "engine/render/SurfaceWindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Texture2D.h"

namespace engine {

SurfaceWindowRenderer::SurfaceWindowRenderer(SdlWindow window) : _window(std::move(window)) {}

namespace {

// Frames a prefix of batches must stay the same before it earns a layer of its own.
constexpr int kSteadyFramesForUnderLayer = 30;

}  // namespace

SurfaceWindowRenderer::~SurfaceWindowRenderer() {
    SDL_FreeSurface(_frame);
    SDL_FreeSurface(_under);
}

bool SurfaceWindowRenderer::start() {
    // Left to itself SDL would put the window surface on an OpenGL texture, which is just the
    // software rasteriser this path avoids (and its libraries' memory): X11 takes the pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(_window.get())) {
        log("SurfaceWindowRenderer: the window has no surface: %s", SDL_GetError());
        return false;
    }
    refreshFrameSize();
    return matchWindowSurface();
}

bool SurfaceWindowRenderer::matchWindowSurface() {
    SDL_Surface* window = SDL_GetWindowSurface(_window.get());
    if (!window) {
        return false;
    }
    if (_frame && _frame->w == window->w && _frame->h == window->h) {
        return true;
    }
    SDL_FreeSurface(_frame);
    _frame = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!_frame) {
        log("SurfaceWindowRenderer: no frame of %dx%d: %s", window->w, window->h, SDL_GetError());
        return false;
    }
    SDL_SetSurfaceBlendMode(_frame, SDL_BLENDMODE_NONE);
    _wholeFrame = true;
    _underCount = 0;
    return true;
}

void SurfaceWindowRenderer::beginFrame() {
    _triangles = 0;
    _mapping.beginFrame();
    _next.clear();
}

void SurfaceWindowRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                          std::size_t vertexCount, const int* indices,
                                          std::size_t indexCount, BlendMode blend) {
    if (_mapping.isClippedAway() || (texture && !texture->getSurface())) {
        return;
    }
    _triangles += _mapping.toRasterCorners(vertices, vertexCount, indices, indexCount, _corners);
    _next.add(texture, blend, _mapping.clip(), _corners);
}

void SurfaceWindowRenderer::endFrame() {
    _lastChange.clear();
    SDL_Surface* window = SDL_GetWindowSurface(_window.get());
    if (!window || !matchWindowSurface()) {
        return;
    }
    ChangedArea changed;
    if (_wholeFrame) {
        changed.add(PixelRect{0, 0, _frame->w, _frame->h});
    } else {
        changed = _next.changedSince(_shown);
    }
    _wholeFrame = false;
    updateUnderLayer();
    std::vector<SDL_Rect> rects;
    FrameNotes& notes = Director::getInstance()->frameNotes();
    FrameNotes::Timer repainting(notes, "repaint", "");
    long long pixels = 0;
    for (const PixelRect& r : changed.rects()) {
        repaint(r);
        SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_Rect inside;
        SDL_Rect all{0, 0, _frame->w, _frame->h};
        if (SDL_IntersectRect(&rect, &all, &inside)) {
            SDL_Rect target = inside;
            SDL_BlitSurface(_frame, &inside, window, &target);
            rects.push_back(inside);
            _lastChange.push_back(PixelRect{inside.x, inside.y, inside.w, inside.h});
            pixels += static_cast<long long>(inside.w) * inside.h;
        }
    }
    if (notes.isRecording()) {
        repainting.stop(std::to_string(pixels / 1000) + "k px in " + std::to_string(rects.size()));
    }
    std::swap(_shown, _next);
    if (rects.empty()) {
        return;
    }
    ++_changedFrames;
    FrameNotes::PhaseTimer presenting(notes, FrameNotes::Phase::Present);
    SDL_UpdateWindowSurfaceRects(_window.get(), rects.data(), static_cast<int>(rects.size()));
}

void SurfaceWindowRenderer::updateUnderLayer() {
    std::size_t steady = _next.sharedPrefix(_shown);
    if (steady < _steadyPrefix || _steadyPrefix == 0) {
        _steadyPrefix = steady;
        _steadyFrames = 0;
    } else {
        ++_steadyFrames;
    }
    if (_underCount > 0 && _next.sharedPrefix(_underList) < _underCount) {
        _underCount = 0;  // a background changed: back to painting from black
    }
    if (_underCount > 0 || _steadyPrefix == 0 || _steadyFrames < kSteadyFramesForUnderLayer) {
        return;
    }
    if (!_under || _under->w != _frame->w || _under->h != _frame->h) {
        SDL_FreeSurface(_under);
        _under =
            SDL_CreateRGBSurfaceWithFormat(0, _frame->w, _frame->h, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!_under) {
            return;
        }
        SDL_SetSurfaceBlendMode(_under, SDL_BLENDMODE_NONE);
    }
    const PixelRect all{0, 0, _under->w, _under->h};
    SDL_FillRect(_under, nullptr, SDL_MapRGBA(_under->format, 0, 0, 0, 255));
    _next.paintRange(0, _steadyPrefix, _under, all);
    _underList = _next;
    _underCount = _steadyPrefix;
}

void SurfaceWindowRenderer::repaint(const PixelRect& area) {
    if (_underCount == 0) {
        _next.paint(_frame, area);
        return;
    }
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_Rect target = rect;
    SDL_BlitSurface(_under, &rect, _frame, &target);
    _next.paintRange(_underCount, _next.size(), _frame, area);
}

bool SurfaceWindowRenderer::saveScreenshot(const std::string& path) {
    if (!_frame) {
        return false;
    }
    if (IMG_SavePNG(_frame, path.c_str()) != 0) {
        log("SurfaceWindowRenderer: could not write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void SurfaceWindowRenderer::toggleFullscreen() {
    _window.toggleFullscreen();
    refreshFrameSize();
}

float SurfaceWindowRenderer::pixelsPerPoint() const {
    SDL_Surface* window = SDL_GetWindowSurface(_window.get());
    int points = _window.widthInPoints();
    return window && points > 0 ? static_cast<float>(window->w) / static_cast<float>(points) : 1;
}

void SurfaceWindowRenderer::refreshFrameSize() {
    SDL_Surface* window = SDL_GetWindowSurface(_window.get());
    if (window && window->w > 0 && window->h > 0) {
        Director::getInstance()->setFrameSize(static_cast<float>(window->w),
                                              static_cast<float>(window->h));
    }
}

void SurfaceWindowRenderer::exposed() {
    // The kept frame still holds every pixel: hand it over again, nothing is redrawn.
    if (_frame && matchWindowSurface() && !_wholeFrame) {
        SDL_Surface* window = SDL_GetWindowSurface(_window.get());
        SDL_BlitSurface(_frame, nullptr, window, nullptr);
        SDL_UpdateWindowSurface(_window.get());
        return;
    }
    Director::getInstance()->markDirty();
}

}  // namespace engine
