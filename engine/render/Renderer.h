// Renderer: where the scene's triangles go. Back ends: a window (WindowRenderer), an offscreen
// surface that can be saved as PNG (OffscreenRenderer), and one that draws nothing
// (HeadlessRenderer) for tests and --headless runs where only sizes and logic matter.
//
// Nodes hand it triangles in design points with their colour and texture coordinates; the back
// end maps design points into its output (letterboxed, show-all) and clips with a stack of
// design-space rectangles. While the current clip is empty nothing is drawn.
//
//     renderer.beginFrame();
//     scene->visit(renderer, engine::AffineTransform::identity(), 0);
//     renderer.endFrame();
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace engine {

class Texture2D;

struct Vertex {
    float x = 0, y = 0;  // design points
    float u = 0, v = 0;  // texture coordinates in [0, 1], v = 0 at the picture's top row
    Color4B color;
};

enum class BlendMode { Normal, Additive };

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    // `texture` may be null for flat-coloured triangles.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices,
                               std::size_t vertexCount, const int* indices, std::size_t indexCount,
                               BlendMode blend) = 0;
    // Clips to the intersection of this rectangle (design points) and the current clip.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    // True while the clip stack leaves nothing to draw into: callers may skip whole subtrees.
    virtual bool isClippedAway() const { return false; }
    virtual void endFrame() = 0;
    // False where the back end has no pixels to save.
    // Called before the frame a screenshot will be taken of: a back end whose pixels are gone
    // once shown (a window) keeps that frame's.
    virtual void keepNextFrame() {}
    virtual bool saveScreenshot(const std::string& path) {
        (void)path;
        return false;
    }
    // Triangles handed over since the last beginFrame(), for tests and statistics.
    std::size_t getTriangleCount() const { return _triangles; }

  protected:
    std::size_t _triangles = 0;
};

}  // namespace engine
