// DrawNode: flat-coloured rectangles, lines and dots, kept until clear(); for debugging
// overlays (touch areas, cell outlines).
//
//     auto* debug = engine::DrawNode::create();
//     debug->drawRect(engine::Vec2(0, 0), engine::Vec2(92, 92), engine::Color4F(1, 0, 0, 1));
//     debug->drawDot(touchPoint, 4, engine::Color4F(0, 1, 0, 1));
#pragma once

#include <vector>

#include "engine/render/LocalGeometry.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
  public:
    static DrawNode* create();

    // The outline of the rectangle with corners `origin` and `destination`.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width = 1);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void clear();

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

  private:
    LocalGeometry _shape;
};

}  // namespace engine
