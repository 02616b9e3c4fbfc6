/*
 * Collects triangles in local coordinates; draw sends the renderer a transformed and faded copy
 * and leaves the stored vertices as built, so one shape can be drawn again under another transform
 * or opacity.
 */
#include "engine/render/LocalGeometry.h"

namespace engine {

LocalGeometry::LocalGeometry(std::size_t quads) {
    _vertices.reserve(quads * 4);
    _indices.reserve(quads * 6);
}

void LocalGeometry::addQuad(const Vertex& bl, const Vertex& br, const Vertex& tl, const Vertex& tr,
                            bool turned) {
    // Indices count from the start of the whole vertex list: a second quad after a first has base
    // 4, so unturned it gets 4, 5, 6, 6, 5, 7.
    int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), {bl, br, tl, tr});
    for (int index : turned ? kTurnedQuadIndices : kQuadIndices) {
        _indices.push_back(base + index);
    }
}

void LocalGeometry::addFan(const std::vector<Vertex>& points) {
    if (points.size() < 3) {
        return;
    }
    int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), points.begin(), points.end());
    // Five points give triangles 0-1-2, 0-2-3 and 0-3-4, each shifted by base.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        _indices.insert(_indices.end(), {base, base + i, base + i + 1});
    }
}

void LocalGeometry::draw(Renderer& renderer, const AffineTransform& world, const Texture2D* texture,
                         BlendMode blend, std::uint8_t opacity) {
    if (_indices.empty()) {
        return;
    }
    _transformed = _vertices;
    for (auto& vertex : _transformed) {
        Vec2 p = world.apply(Vec2(vertex.x, vertex.y));
        vertex.x = p.x;
        vertex.y = p.y;
        if (opacity != 255) {
            // Alpha 200 at opacity 128 gives 25600 / 255, cut to 100.
            vertex.color.a = static_cast<std::uint8_t>(vertex.color.a * opacity / 255);
        }
    }
    renderer.drawTriangles(texture, _transformed.data(), _transformed.size(), _indices.data(),
                           _indices.size(), blend);
}

}  // namespace engine
