// SoftwareRasterizer: fills textured, tinted triangles into an RGBA surface with straight-alpha
// or additive blending, inside a clip rectangle. Pixels whose centre lies exactly on an edge
// shared by two triangles belong to one of them only, so a faded quad has no seam.
//
//     engine::SoftwareRasterizer raster(surface);
//     raster.fill(a, b, c, texture->getSurface(), engine::BlendMode::Normal, clip);
#pragma once

#include "engine/base/Color.h"
#include "engine/render/OutputMapping.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

struct RasterVertex {
    float x = 0, y = 0;  // output pixels, y down
    float u = 0, v = 0;  // texture coordinates in [0, 1]
    Color4B color;
};

class SoftwareRasterizer {
  public:
    explicit SoftwareRasterizer(SDL_Surface* target) : _target(target) {}
    // `texture` null: flat colour. Nearest texel sampling.
    void fill(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
              const SDL_Surface* texture, BlendMode blend, const PixelRect& clip);

  private:
    SDL_Surface* _target;
};

}  // namespace engine
