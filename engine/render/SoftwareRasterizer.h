// SoftwareRasterizer: fills textured, tinted triangles into an RGBA surface with straight-alpha
// or additive blending, inside a clip rectangle. Pixels whose centre lies exactly on an edge
// shared by two triangles belong to one of them only, so a faded quad has no seam. Texture
// positions step in fixed point along a row, so a pixel centre within a hair of a texel boundary
// may take the neighbouring texel.
//
// A scissor limits which pixels are written without changing what each one gets: a frame
// redrawn only inside a changed rectangle equals the same frame drawn whole, pixel for pixel
// (the walk along a row still starts where the triangle's row starts).
//
//     engine::SoftwareRasterizer raster(surface);
//     raster.fill(a, b, c, texture->getSurface(), engine::BlendMode::Normal, clip);
//     raster.fillTriangles(corners, count, texture->getSurface(), blend, clip);
#pragma once

#include <cstddef>

#include "engine/base/Color.h"
#include "engine/render/OutputMapping.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

class SoftwareRasterizer {
  public:
    explicit SoftwareRasterizer(SDL_Surface* target);
    SoftwareRasterizer(SDL_Surface* target, const PixelRect& scissor);
    // `texture` null: flat colour. Nearest texel sampling.
    void fill(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
              const SDL_Surface* texture, BlendMode blend, const PixelRect& clip);
    // Draws `first` and then `second` as two fills would (the same pixels, blended in the same
    // order), in one pass over their rows: the two halves of a quad cost little more than one
    // triangle. Where the second's texture continues the first's, both halves walk one plane.
    void fillPair(const RasterVertex (&first)[3], const RasterVertex (&second)[3],
                  const SDL_Surface* texture, BlendMode blend, const PixelRect& clip);
    // `count` triangles (three corners each) of one batch, in order: two at a time as fillPair,
    // an odd last one alone. Every back end that rasterises pairs a batch this way.
    void fillTriangles(const RasterVertex* corners, std::size_t count, const SDL_Surface* texture,
                       BlendMode blend, const PixelRect& clip);

  private:
    SDL_Surface* _target;
    PixelRect _scissor;
};

}  // namespace engine
