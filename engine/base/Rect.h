// Rect: an axis-aligned rectangle given by its lower-left corner and its size.
//
//     engine::Rect box(0, 0, 92, 92);
//     if (box.containsPoint(touchPoint)) { ... }
#pragma once

#include <algorithm>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

// Stores a corner and a size and derives the other edges from them, so changing the origin moves
// the whole rectangle. The point and overlap tests count edges as inside, while an intersection
// needs real area, so two rectangles that only touch pass intersectsRect yet have an empty
// intersection. Sizes are expected to be zero or more; nothing here normalises a negative one.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    // On a box from 0 to 92, x = 92 is inside, and it is also inside a neighbour that starts at
    // 92.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // They are apart only when one ends strictly before the other begins on some axis.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // The overlap of two rectangles; an empty rectangle (zero size) when they do not overlap.
    Rect intersection(const Rect& o) const {
        float x0 = std::max(getMinX(), o.getMinX());
        float y0 = std::max(getMinY(), o.getMinY());
        float x1 = std::min(getMaxX(), o.getMaxX());
        float y1 = std::min(getMaxY(), o.getMaxY());
        // Spans 0 to 10 and 10 to 20 give x0 = x1 = 10 and so zero size; without this test,
        // separate rectangles would give a negative size.
        if (x1 <= x0 || y1 <= y0) {
            return Rect(x0, y0, 0, 0);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The smallest box around both. A zero-size rectangle still counts: one at (0, 0) stretches
    // the result to that point.
    Rect unionWith(const Rect& o) const {
        float x0 = std::min(getMinX(), o.getMinX());
        float y0 = std::min(getMinY(), o.getMinY());
        float x1 = std::max(getMaxX(), o.getMaxX());
        float y1 = std::max(getMaxY(), o.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

}  // namespace engine
