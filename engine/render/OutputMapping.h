// OutputMapping: design points to output pixels through the Director's show-all viewport, and
// the stack of clip rectangles in pixels (the first one is the letterbox itself, so nothing is
// ever drawn on the bars). Shared by the back ends that have pixels.
//
//     mapping.beginFrame();                       // reads the Director's viewport
//     float px = mapping.pixelX(designX), py = mapping.pixelY(designY);
//     mapping.pushClip(designRect);               // intersected with the current clip
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace engine {

struct Vertex;

// A corner as the rasteriser takes it.
struct RasterVertex {
    float x = 0, y = 0;  // output pixels, y down
    float u = 0, v = 0;  // texture coordinates in [0, 1]
    Color4B color;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool isEmpty() const { return w <= 0 || h <= 0; }
};

class OutputMapping {
  public:
    void beginFrame();
    float pixelX(float designX) const { return designX * _scaleX + _offsetX; }
    float pixelY(float designY) const { return (_designHeight - designY) * _scaleY + _offsetY; }
    PixelRect toPixels(const Rect& designRect) const;
    // A batch's triangles with valid indices, three corners each in output pixels, into `out`
    // (cleared first); returns how many triangles that is. Invalid triangles are left out.
    std::size_t toRasterCorners(const Vertex* vertices, std::size_t vertexCount, const int* indices,
                                std::size_t indexCount, std::vector<RasterVertex>& out) const;

    void pushClip(const Rect& designRect);
    void popClip();
    const PixelRect& clip() const { return _clips.back(); }
    bool isClippedAway() const { return _clips.back().isEmpty(); }

  private:
    float _scaleX = 1, _scaleY = 1, _offsetX = 0, _offsetY = 0, _designHeight = 0;
    std::vector<PixelRect> _clips{PixelRect{}};
};

}  // namespace engine
