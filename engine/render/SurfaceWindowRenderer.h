// SurfaceWindowRenderer: the software window path, for machines without a GPU. It rasterises
// with our own rasteriser into a kept copy of the last frame and hands the window system only
// the rectangles that changed (SDL's window surface updates by rectangle): a frame in which a
// piece blinks costs that piece's square, not a whole software-OpenGL frame. What it shows is
// pixel for pixel what the offscreen back end draws for the same scene.
//
//     auto renderer = std::make_unique<engine::SurfaceWindowRenderer>(std::move(window));
//     if (renderer->start()) director->setRenderer(std::move(renderer));
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/OutputMapping.h"
#include "engine/render/OverLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlWindow.h"

struct SDL_Surface;

namespace engine {

class SurfaceWindowRenderer : public Renderer, public DesktopWindow {
  public:
    explicit SurfaceWindowRenderer(SdlWindow window);
    ~SurfaceWindowRenderer() override;
    SurfaceWindowRenderer(const SurfaceWindowRenderer&) = delete;
    SurfaceWindowRenderer& operator=(const SurfaceWindowRenderer&) = delete;

    // False (with a log line) when the window offers no surface to draw into.
    bool start();

    void beginFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const int* indices, std::size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& designRect) override { _mapping.pushClip(designRect); }
    void popClip() override { _mapping.popClip(); }
    bool isClippedAway() const override { return _mapping.isClippedAway(); }
    void endFrame() override;
    bool saveScreenshot(const std::string& path) override;

    void toggleFullscreen() override;
    float pixelsPerPoint() const override;
    void refreshFrameSize() override;
    void exposed() override;
    // The kept frame and both layers are drawn again from the scene's pictures.
    void renderReset(bool deviceLost) override;

    // What the last frame changed: its rectangles (empty when it changed nothing on screen).
    const std::vector<PixelRect>& lastChange() const { return _lastChange; }
    // Frames that changed something on screen, since start().
    unsigned long long changedFrames() const { return _changedFrames; }
    // The frame as shown, RGBA (the window's own surface may use another pixel order).
    const SDL_Surface* shownFrame() const { return _frame; }
    SDL_Window* sdlWindow() const override { return _window.get(); }

  private:
    bool matchWindowSurface();
    // A part of the frame to paint again, from the list's batches up to `last`.
    struct Repaint {
        PixelRect area;
        std::size_t last;
    };
    // Asks the caches for the memory painting `repaints` and handing them to `window` will
    // touch (see CacheAhead).
    void cacheAhead(const std::vector<Repaint>& repaints, const SDL_Surface* window) const;
    // Repaints `area` of the kept frame from the list about to be shown, its batches up to
    // `last`.
    void repaint(const PixelRect& area, std::size_t last);
    // `area` in the pieces the top layer tells apart (one piece that blends when it can't).
    std::vector<OverLayer::Piece> piecesOf(const PixelRect& area, bool whole) const;
    // Keeps the under layer right for the list about to be shown (`steady`: the leading batches
    // it shares with the last one; `steadyPastDetour`: those it shares past a first small change
    // among them): a small change among its batches painted in, dropped for a larger one, built
    // once a prefix of batches has stayed put long enough.
    void updateUnderLayer(std::size_t steady, std::size_t steadyPastDetour, bool fresh);
    // Paints a small change among the layer's batches into it; false when the change is larger.
    bool patchUnderLayer();
    // The most pixels such a change may touch.
    long long partedPixels() const;
    // Builds the base under the first `steady` batches when it can let more pictures go.
    void updateBase(std::size_t steady);
    // The first batch a repaint draws over its layer.
    std::size_t paintedFrom() const { return _underCount > 0 ? _underCount : _baseCount; }
    // Likewise for the top layer (`steady`: the trailing batches shared): what the batches that
    // stay put on top do to each tile.
    void updateOverLayer(std::size_t steady, bool fresh);
    // The fewest bottom (or top) batches that stayed the same from frame to frame over a run of
    // frames. The top layer and the base grow with them (a screen's entrance over) until one of
    // their batches changes; from then on they are only built afresh, so a picture that changes
    // now and then does not have a whole layer drawn again each time it rests. The under layer
    // takes in small changes where they lie, so it may grow whenever more stayed put.
    struct SteadyRun {
        std::size_t least = 0;
        int frames = 0;
        bool mayGrow = true;
        // Counts a frame that kept `steady` batches (`fresh`: a new picture altogether); true
        // when a run ends (`least` then stayed put all through it).
        bool add(std::size_t steady, bool fresh);
        // Whether a layer of `least` batches should replace one of `layer` (0: none).
        bool beats(std::size_t layer) const;
    };

    SdlWindow _window;
    OutputMapping _mapping;
    DrawList _shown, _next;
    std::vector<RasterVertex> _corners;
    SDL_Surface* _frame = nullptr;
    bool _wholeFrame = true;
    // The leading batches that stay put (a screen's backgrounds) drawn once on their own, so a
    // changed rectangle starts from them rather than from black: a sprite moving over a big
    // background repaints only itself and what lies above it.
    SDL_Surface* _under = nullptr;
    DrawList _underList;          // the list the layer was drawn from
    std::size_t _underCount = 0;  // its first batches in the layer; 0: no layer
    SteadyRun _steadyBottom;      // counted past a small change, for the under layer
    SteadyRun _steadyShared;      // counted as shared, for the base
    // The leading batches up to the last large picture whose pixels were let go (the under
    // layer is built from it, and a repaint starts from it when that layer is dropped): a
    // screen's backgrounds are held once, as the frame's pixels, not as pictures too.
    SDL_Surface* _base = nullptr;
    DrawList _baseList;
    std::size_t _baseCount = 0;
    OverLayer _over;
    SteadyRun _steadyTop;
    std::vector<PixelRect> _lastChange;
    unsigned long long _changedFrames = 0;
};

}  // namespace engine
