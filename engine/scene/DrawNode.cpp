/*
 * Collects flat-coloured triangles in one local shape and draws them all together. The drawing
 * calls only add geometry and mark the scene dirty; it reaches the renderer in draw(), frame after
 * frame, until clear() empties the shape.
 */
#include "engine/scene/DrawNode.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Clamps each channel to 0..1 before scaling, so out-of-range values cannot wrap round in a byte:
// 0.5 becomes 128, 1.5 becomes 255.
Color4B toBytes(const Color4F& c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
    };
    return Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

Vertex flat(const Vec2& p, const Color4B& color) {
    return Vertex{p.x, p.y, 0, 0, color};
}

}  // namespace

DrawNode* DrawNode::create() {
    return makeAutoreleased<DrawNode>();
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Color4B c = toBytes(color);
    _shape.addQuad(flat(origin, c), flat(Vec2(destination.x, origin.y), c),
                   flat(Vec2(origin.x, destination.y), c), flat(destination, c));
    markDirty();
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 br(destination.x, origin.y), tl(origin.x, destination.y);
    drawLine(origin, br, color);
    drawLine(br, destination, color);
    drawLine(destination, tl, color);
    drawLine(tl, origin, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width) {
    Vec2 along = to - from;
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0) {
        return;
    }
    // Half the width, at right angles to the line. From (0, 0) to (10, 0) with width 2 it is (0,
    // 1), so the quad spans y from -1 to 1.
    Vec2 side(-along.y / length * width / 2, along.x / length * width / 2);
    Color4B c = toBytes(color);
    _shape.addQuad(flat(from - side, c), flat(to - side, c), flat(from + side, c),
                   flat(to + side, c));
    markDirty();
}

// Approximates the disc by 16 rim points, 22.5 degrees apart.
void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    constexpr int kSegments = 16;
    Color4B c = toBytes(color);
    std::vector<Vertex> rim;
    for (int i = 0; i < kSegments; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        rim.push_back(flat(position + Vec2(radius * std::cos(angle), radius * std::sin(angle)), c));
    }
    _shape.addFan(rim);
    markDirty();
}

void DrawNode::clear() {
    _shape.clear();
    markDirty();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    // Opacity is applied here and not stored in the vertices, so a fade needs no new geometry.
    _shape.draw(renderer, worldTransform, nullptr, BlendMode::Normal, getDisplayedOpacity());
}

}  // namespace engine
