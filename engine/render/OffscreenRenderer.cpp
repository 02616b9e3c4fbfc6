/*
 * Renders frames into a memory surface that can be saved as PNG or read pixel by pixel.
 * beginFrame() fits the surface to the Director's frame, refreshes the mapping and clears to
 * opaque black; each batch is then converted to output pixels and filled at once, inside the
 * current clip. The surface may be null when it could not be created, so the methods that use it
 * check first. Nothing is drawn before the first beginFrame(), because the mapping starts with an
 * empty clip.
 */
#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/Texture2D.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer() {
    const Size& frame = Director::getInstance()->getFrameSize();
    makeSurface(static_cast<int>(std::lround(frame.width)),
                static_cast<int>(std::lround(frame.height)));
}

OffscreenRenderer::~OffscreenRenderer() {
    SDL_FreeSurface(_surface);
}

void OffscreenRenderer::makeSurface(int width, int height) {
    SDL_FreeSurface(_surface);
    // At least 1x1, the same lower limit beginFrame() applies, so a frame of size zero does not
    // cause a new surface every frame.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                              SDL_PIXELFORMAT_ABGR8888);
    if (!_surface) {
        log("OffscreenRenderer: no surface of %dx%d: %s", width, height, SDL_GetError());
    }
}

void OffscreenRenderer::beginFrame() {
    _triangles = 0;
    // The surface follows the Director's frame, so tests may resize the "window" at will.
    const Size& frame = Director::getInstance()->getFrameSize();
    int width = std::max(1, static_cast<int>(std::lround(frame.width)));
    int height = std::max(1, static_cast<int>(std::lround(frame.height)));
    if (!_surface || _surface->w != width || _surface->h != height) {
        makeSurface(width, height);
    }
    // The mapping rereads the viewport each frame, which also drops clips left over from the last
    // one.
    _mapping.beginFrame();
    if (_surface) {
        SDL_FillRect(_surface, nullptr, SDL_MapRGBA(_surface->format, 0, 0, 0, 255));
    }
}

void OffscreenRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                      std::size_t vertexCount, const int* indices,
                                      std::size_t indexCount, BlendMode blend) {
    if (!_surface || _mapping.isClippedAway()) {
        return;
    }
    const SDL_Surface* pixels = texture ? texture->getSurface() : nullptr;
    // A texture without a surface drops the batch; passing null on would ask the rasteriser for
    // untextured triangles.
    if (texture && !pixels) {
        return;
    }
    // Only triangles with valid indices are counted.
    _triangles += _mapping.toRasterCorners(vertices, vertexCount, indices, indexCount, _corners);
    SoftwareRasterizer(_surface).fillTriangles(_corners.data(), _corners.size() / 3, pixels, blend,
                                               _mapping.clip());
}

bool OffscreenRenderer::saveScreenshot(const std::string& path) {
    if (!_surface) {
        return false;
    }
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        log("OffscreenRenderer: could not write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

Color4B OffscreenRenderer::pixelAt(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) {
        return Color4B(0, 0, 0, 0);
    }
    // Four bytes a pixel; ABGR8888 lies in memory as red, green, blue, alpha on little-endian
    // machines. Rows are stepped by pitch, which may be wider than the pixels.
    const auto* p =
        static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

int OffscreenRenderer::getWidth() const {
    return _surface ? _surface->w : 0;
}

int OffscreenRenderer::getHeight() const {
    return _surface ? _surface->h : 0;
}

}  // namespace engine
