// LocalGeometry: triangles built in a node's own space, handed to the renderer through the
// node's world transform. The nodes that draw shapes (layers, panels, progress, debug lines)
// build them here so the transform step is written once.
//
//     engine::LocalGeometry shape;
//     shape.addQuad(bottomLeft, bottomRight, topLeft, topRight);
//     shape.draw(renderer, world, texture, engine::BlendMode::Normal);
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/render/Renderer.h"

namespace engine {

class LocalGeometry {
  public:
    // Room for `quads` quads up front: a nine-patch panel grown quad by quad reallocated five
    // times and reached the allocator's large sizes, whose every request sweeps its small free
    // lists; a board at rest draws dozens of panels a frame.
    explicit LocalGeometry(std::size_t quads = 1);
    void clear() {
        _vertices.clear();
        _indices.clear();
    }
    bool empty() const { return _indices.empty(); }
    // Corners bottom left, bottom right, top left, top right, split into two triangles.
    static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    // The other diagonal, for texture regions stored a quarter turn: SDL's software renderer
    // takes two triangles of a rectangle for a plain copy and then loses the turn, but only
    // when they are split along the first diagonal.
    static constexpr int kTurnedQuadIndices[6] = {0, 1, 3, 0, 3, 2};

    void addQuad(const Vertex& bl, const Vertex& br, const Vertex& tl, const Vertex& tr,
                 bool turned = false);
    // A convex polygon as a fan around its first point.
    void addFan(const std::vector<Vertex>& points);
    // `opacity` fades every vertex further (a node's displayed opacity over stored colours).
    void draw(Renderer& renderer, const AffineTransform& world, const Texture2D* texture,
              BlendMode blend, std::uint8_t opacity = 255);
    const std::vector<Vertex>& vertices() const { return _vertices; }

  private:
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<Vertex> _transformed;
};

}  // namespace engine
