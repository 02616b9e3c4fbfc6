#include "engine/render/SurfaceWindowRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/CacheAhead.h"
#include "engine/scene/Texture2D.h"

namespace engine {

SurfaceWindowRenderer::SurfaceWindowRenderer(SdlWindow window) : _window(std::move(window)) {}

namespace {

// Frames the bottom or top batches must stay the same before they earn a layer of their own.
constexpr int kSteadyFramesForLayer = 30;
// The most batches on either side a small change among the under layer's may span.
constexpr std::size_t kMostParted = 4;

// Whether a window surface keeps its pixels as B, G, R, A (or unused) bytes: the order X11 and
// most window systems give, which is the kept frame's R, G, B, A with red and blue swapped.
bool isBlueFirst(const SDL_Surface* surface) {
    Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

// Hands `rect` of the kept frame to the window's surface. The usual window order is a swap of
// two bytes, done here in a loop the compiler turns into vector code; SDL's general converter
// took as long as drawing the rectangle. Any other order goes through SDL.
void copyToWindow(SDL_Surface* frame, SDL_Surface* window, SDL_Rect rect) {
    if (!isBlueFirst(window) || SDL_MUSTLOCK(window)) {
        SDL_Rect target = rect;
        SDL_BlitSurface(frame, &rect, window, &target);
        return;
    }
    const auto width = static_cast<std::size_t>(rect.w);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(
                               static_cast<const Uint8*>(frame->pixels) + y * frame->pitch) +
                           rect.x;
        auto* to =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) + y * window->pitch) +
            rect.x;
        for (std::size_t x = 0; x < width; ++x) {
            Uint32 p = from[x];
            to[x] = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
        }
    }
}

}  // namespace

SurfaceWindowRenderer::~SurfaceWindowRenderer() {
    SDL_FreeSurface(_frame);
    SDL_FreeSurface(_under);
    SDL_FreeSurface(_base);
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
    _baseCount = 0;
    _over.drop();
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
    // Pixels let go are made again only where a repaint needs them.
    if (_mapping.isClippedAway() ||
        (texture && !texture->hasPixels() && !texture->canRemakePixels())) {
        return;
    }
    _triangles += _mapping.toRasterCorners(vertices, vertexCount, indices, indexCount, _corners);
    _next.add(texture, blend, _mapping.clip(), _corners, &_shown);
}

void SurfaceWindowRenderer::endFrame() {
    _lastChange.clear();
    SDL_Surface* window = SDL_GetWindowSurface(_window.get());
    if (!window || !matchWindowSurface()) {
        return;
    }
    const bool whole = _wholeFrame;
    ChangedArea changed;
    if (whole) {
        changed.add(PixelRect{0, 0, _frame->w, _frame->h});
    } else {
        changed = _next.changedSince(_shown);
    }
    _wholeFrame = false;
    // A list that shares neither end with the last one is another picture altogether (a new
    // screen): its layers may grow again.
    const std::size_t bottom = _next.sharedPrefix(_shown), top = _next.sharedSuffix(_shown);
    const bool fresh = bottom == 0 && top == 0;
    // The top layer first: the under layer leaves its batches to it.
    updateOverLayer(top, fresh);
    updateUnderLayer(bottom, _next.sharedPastDetour(_shown, kMostParted, partedPixels()), fresh);
    std::vector<SDL_Rect> rects;
    FrameNotes& notes = Director::getInstance()->frameNotes();
    FrameNotes::Timer repainting(notes, "repaint", "");
    std::vector<Repaint> repaints;
    for (const PixelRect& r : changed.rects()) {
        for (const OverLayer::Piece& piece : piecesOf(r, whole)) {
            if (piece.kind == OverLayer::Kind::Hides) {
                continue;  // the top batches cover it whatever changed below
            }
            SDL_Rect rect{piece.rect.x, piece.rect.y, piece.rect.w, piece.rect.h};
            SDL_Rect inside;
            SDL_Rect all{0, 0, _frame->w, _frame->h};
            if (!SDL_IntersectRect(&rect, &all, &inside)) {
                continue;
            }
            std::size_t last = _next.size();
            if (piece.kind == OverLayer::Kind::Clear) {
                last -= _over.count();  // the top batches leave these pixels as they are
            }
            repaints.push_back(Repaint{PixelRect{inside.x, inside.y, inside.w, inside.h}, last});
        }
    }
    cacheAhead(repaints, window);
    long long pixels = 0;
    for (const Repaint& piece : repaints) {
        const PixelRect& area = piece.area;
        repaint(area, piece.last);
        SDL_Rect inside{area.x, area.y, area.w, area.h};
        copyToWindow(_frame, window, inside);
        rects.push_back(inside);
        _lastChange.push_back(area);
        pixels += static_cast<long long>(area.w) * area.h;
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

std::vector<OverLayer::Piece> SurfaceWindowRenderer::piecesOf(const PixelRect& area,
                                                              bool whole) const {
    // The layer describes what the kept frame already shows under the top batches: useless for
    // a frame drawn afresh, and for a list whose steady bottom reaches into them.
    bool usable = !whole && _over.count() > 0 && _next.size() >= _underCount + _over.count();
    if (!usable) {
        return {OverLayer::Piece{area, OverLayer::Kind::Blends}};
    }
    return _over.split(area);
}

namespace {

// A surface the frame's size, kept when it has that size already; false when none can be made.
bool frameSized(SDL_Surface*& surface, const SDL_Surface* frame) {
    if (surface && surface->w == frame->w && surface->h == frame->h) {
        return true;
    }
    SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    }
    return surface != nullptr;
}

}  // namespace

void SurfaceWindowRenderer::updateUnderLayer(std::size_t steady, std::size_t steadyPastDetour,
                                             bool fresh) {
    _steadyShared.add(steady, fresh);
    bool runOver = _steadyBottom.add(steadyPastDetour, fresh);
    if (_baseCount > 0 && _next.sharedPrefix(_baseList) < _baseCount) {
        _baseCount = 0;  // a picture let go moved or went: what still shows it decodes it again
    }
    if (_underCount > 0 && _next.sharedPrefix(_underList) < _underCount) {
        if (!patchUnderLayer()) {
            _underCount = 0;  // a background changed: back to painting from the base or black
        }
        _steadyShared.mayGrow = false;
    }
    // The layer grows whenever more batches stayed put below the changes (a small change among
    // them is painted into it, above), and leaves the top layer's batches to it.
    const std::size_t least =
        std::min(_steadyBottom.least, _next.size() - std::min(_next.size(), _over.count()));
    if (!runOver || least <= _underCount) {
        return;
    }
    if (!frameSized(_under, _frame)) {
        _underCount = 0;
        return;
    }
    // The base takes only batches that stayed put all through (a button that animates under a
    // board must not have the board's panel let go and made again at each of its frames), and
    // grows as the layer once grew: only until the first change among them, so that pictures a
    // board draws in play are never let go.
    const std::size_t baseSteady = std::min(least, _steadyShared.least);
    updateBase(_steadyShared.beats(_baseCount) ? baseSteady : std::min(baseSteady, _baseCount));
    const PixelRect all{0, 0, _under->w, _under->h};
    // A base reaching beyond the steady bottom holds batches the layer must not.
    const std::size_t from = _baseCount <= least ? _baseCount : 0;
    if (from > 0) {
        SDL_BlitSurface(_base, nullptr, _under, nullptr);
    } else {
        SDL_FillRect(_under, nullptr, SDL_MapRGBA(_under->format, 0, 0, 0, 255));
    }
    _next.paintRange(from, least, _under, all);
    _underList = _next;
    _underCount = least;
}

bool SurfaceWindowRenderer::patchUnderLayer() {
    // A small change among the layer's batches (a button that animates under a board) is
    // painted into the layer where it lies, so that the repaints above it still start from
    // the panel and cells the layer holds rather than drawing them again.
    std::size_t end = 0;
    ChangedArea parted;
    if (!_next.followPrefix(_underList, _underCount, kMostParted, end, parted) || end == 0 ||
        parted.pixels() > partedPixels()) {
        return false;
    }
    const bool fromBase = _baseCount > 0 && _baseCount <= end;
    for (const PixelRect& r : parted.rects()) {
        SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_Rect all{0, 0, _under->w, _under->h};
        SDL_Rect inside;
        if (!SDL_IntersectRect(&rect, &all, &inside)) {
            continue;
        }
        const PixelRect area{inside.x, inside.y, inside.w, inside.h};
        if (fromBase) {
            SDL_Rect target = inside;
            SDL_BlitSurface(_base, &inside, _under, &target);
            _next.paintRange(_baseCount, end, _under, area);
        } else {
            _next.paint(_under, area, end);
        }
    }
    _underList = _next;
    _underCount = end;
    return true;
}

long long SurfaceWindowRenderer::partedPixels() const {
    return _frame ? static_cast<long long>(_frame->w) * _frame->h / 8 : 0;
}

void SurfaceWindowRenderer::updateBase(std::size_t steady) {
    // The large pictures only the steady bottom draws (a screen's backgrounds) need their pixels
    // no longer once a layer holds them: the base keeps the batches up to the last of them.
    std::size_t count = 0;
    for (std::size_t i = 0; i < steady; ++i) {
        const Texture2D* texture = _next.textureOf(i);
        if (texture && texture->getPixelBytes() >= Texture2D::kLargePixelBytes &&
            texture->canRemakePixels() && !_next.drawsWith(texture, steady)) {
            count = i + 1;
        }
    }
    // A base already holding them stays; pixels made again since are let go again.
    if (count > _baseCount) {
        if (!frameSized(_base, _frame)) {
            _baseCount = 0;
            return;
        }
        SDL_FillRect(_base, nullptr, SDL_MapRGBA(_base->format, 0, 0, 0, 255));
        _next.paintRange(0, count, _base, PixelRect{0, 0, _base->w, _base->h});
        _baseList = _next;
        _baseCount = count;
    }
    for (std::size_t i = 0; i < _baseCount; ++i) {
        const Texture2D* texture = _next.textureOf(i);
        if (texture && texture->hasPixels() &&
            texture->getPixelBytes() >= Texture2D::kLargePixelBytes &&
            !_next.drawsWith(texture, _baseCount)) {
            texture->releasePixels();
        }
    }
}

void SurfaceWindowRenderer::updateOverLayer(std::size_t steady, bool fresh) {
    bool runOver = _steadyTop.add(steady, fresh);
    if (_over.count() > 0 && _next.sharedSuffix(_over.list()) < _over.count()) {
        _over.drop();  // a top batch changed
        _steadyTop.mayGrow = false;
    }
    // A list that stays put from top to bottom has nothing changing under its top.
    if (!runOver || !_steadyTop.beats(_over.count()) || _steadyTop.least >= _next.size()) {
        return;
    }
    _over.build(_next, _next.size() - _steadyTop.least, _frame->w, _frame->h);
}

bool SurfaceWindowRenderer::SteadyRun::add(std::size_t steady, bool fresh) {
    if (fresh) {
        mayGrow = true;
    }
    least = frames == 0 ? steady : std::min(least, steady);
    if (++frames < kSteadyFramesForLayer) {
        return false;
    }
    frames = 0;
    return true;
}

bool SurfaceWindowRenderer::SteadyRun::beats(std::size_t layer) const {
    return least > 0 && (layer == 0 || (mayGrow && least > layer));
}

void SurfaceWindowRenderer::cacheAhead(const std::vector<Repaint>& repaints,
                                       const SDL_Surface* window) const {
    // A small change (a character breathing, a piece blinking) is what a core wakes to after a
    // sleep, with its caches cold; a large one would only push out what was asked for first.
    constexpr long long kMostPixels = 32 * 1024;
    long long pixels = 0;
    for (const Repaint& piece : repaints) {
        pixels += static_cast<long long>(piece.area.w) * piece.area.h;
    }
    if (pixels > kMostPixels) {
        return;
    }
    for (const Repaint& piece : repaints) {
        if (_underCount > 0 || _baseCount > 0) {
            cacheRowsAhead(_underCount > 0 ? _under : _base, piece.area, CacheUse::Read);
        }
        cacheRowsAhead(_frame, piece.area, CacheUse::Write);
        _next.cachePicturesAhead(paintedFrom(), piece.last, piece.area);
        if (!SDL_MUSTLOCK(window)) {
            cacheRowsAhead(window, piece.area, CacheUse::Write);
        }
    }
}

void SurfaceWindowRenderer::repaint(const PixelRect& area, std::size_t last) {
    SDL_Surface* layer = _underCount > 0 ? _under : _baseCount > 0 ? _base : nullptr;
    if (!layer) {
        _next.paint(_frame, area, last);
        return;
    }
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_Rect target = rect;
    SDL_BlitSurface(layer, &rect, _frame, &target);
    // Batches the layer holds that a clear top tile leaves out change nothing there either.
    _next.paintRange(paintedFrom(), last, _frame, area);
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

void SurfaceWindowRenderer::renderReset(bool /*deviceLost*/) {
    _wholeFrame = true;
    _underCount = 0;
    _baseCount = 0;
    _over.drop();
    Director::getInstance()->markDirty();
}

void SurfaceWindowRenderer::exposed() {
    // The kept frame still holds every pixel: hand it over again, nothing is redrawn.
    if (_frame && matchWindowSurface() && !_wholeFrame) {
        SDL_Surface* window = SDL_GetWindowSurface(_window.get());
        copyToWindow(_frame, window, SDL_Rect{0, 0, _frame->w, _frame->h});
        SDL_UpdateWindowSurface(_window.get());
        return;
    }
    Director::getInstance()->markDirty();
}

}  // namespace engine
