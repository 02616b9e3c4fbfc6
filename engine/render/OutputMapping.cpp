/*
 * Turns design coordinates, y up, into output pixels, y down, and keeps the stack of clip
 * rectangles. beginFrame() must run first in a frame: it copies scale, offset and design height
 * from the Director and resets the stack, and the other methods work from those copies.
 */
#include "engine/render/OutputMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

void OutputMapping::beginFrame() {
    auto* director = Director::getInstance();
    const Rect& viewport = director->getViewport();
    _scaleX = director->getScaleX();
    _scaleY = director->getScaleY();
    _offsetX = viewport.origin.x;
    _offsetY = viewport.origin.y;
    _designHeight = director->getDesignResolutionSize().height;
    _clips.assign(1, toPixels(Rect(Vec2(), director->getDesignResolutionSize())));
}

// Each edge is rounded by itself and the size taken from the rounded edges, so neighbours meet
// without gap or overlap. At scale 1.5 and offset 0, x from 1 to 2 covers pixels 2 to 3, and x
// from 2 to 3 covers 3 to 5.
PixelRect OutputMapping::toPixels(const Rect& r) const {
    PixelRect p;
    p.x = static_cast<int>(std::lround(pixelX(r.getMinX())));
    // The y axis flips, so the design rectangle's top edge gives the smallest pixel y.
    p.y = static_cast<int>(std::lround(pixelY(r.getMaxY())));
    p.w = std::max(0, static_cast<int>(std::lround(pixelX(r.getMaxX()))) - p.x);
    p.h = std::max(0, static_cast<int>(std::lround(pixelY(r.getMinY()))) - p.y);
    return p;
}

void OutputMapping::pushClip(const Rect& designRect) {
    PixelRect next = toPixels(designRect);
    const PixelRect& top = _clips.back();
    int x0 = std::max(top.x, next.x), y0 = std::max(top.y, next.y);
    int x1 = std::min(top.x + top.w, next.x + next.w);
    int y1 = std::min(top.y + top.h, next.y + next.h);
    // An empty intersection is pushed too, so that each pushClip() still has its popClip().
    _clips.push_back(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

std::size_t OutputMapping::toRasterCorners(const Vertex* vertices, std::size_t vertexCount,
                                           const int* indices, std::size_t indexCount,
                                           std::vector<RasterVertex>& out) const {
    out.clear();
    auto count = static_cast<int>(vertexCount);
    // One or two indices left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        const int* triangle = indices + i;
        if (!std::all_of(triangle, triangle + 3, [&](int k) { return k >= 0 && k < count; })) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices[static_cast<std::size_t>(triangle[k])];
            out.push_back(RasterVertex{pixelX(v.x), pixelY(v.y), v.u, v.v, v.color});
        }
    }
    return out.size() / 3;
}

void OutputMapping::popClip() {
    // The bottom entry, the letterbox, stays even after one popClip() too many, so clip() has
    // something to return.
    if (_clips.size() > 1) {
        _clips.pop_back();
    }
}

}  // namespace engine
