// AffineTransform: a 2D affine map (x' = a·x + c·y + tx, y' = b·x + d·y + ty).
//
// Nodes compose these from their parent down to get the world transform that drawing and touch
// conversion use.
//
//     auto world = engine::AffineTransform::concat(local, parentWorld);
//     engine::Vec2 p = world.apply(engine::Vec2(0, 0));
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    // First `first`, then `second`.
    static AffineTransform concat(const AffineTransform& first, const AffineTransform& second);

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect applyToRect(const Rect& r) const;
    AffineTransform inverted() const;
};

}  // namespace engine
