/*
 * Shows part of a sprite by drawing a cut-out of its picture in place of the sprite itself. The
 * setters store the state and mark the node dirty. On each draw the percentage becomes an outline
 * in fractions of a unit square with y upwards, either a rectangle or a clockwise sweep. Those
 * fractions are then mapped onto the sprite's quad and texture coordinates and drawn as one
 * triangle fan. The sprite lends its quad, texture and blend mode, while the tint comes from the
 * timer's own displayed colour.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/LocalGeometry.h"

namespace engine {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// Clockwise angle from twelve o'clock of the direction (dx, dy), in [0, 2π).
float clockAngle(float dx, float dy) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // makes angles grow clockwise: (1, 0) gives a quarter turn.
    float angle = std::atan2(dx, dy);
    return angle < 0 ? angle + kTurn : angle;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = makeAutoreleased<ProgressTimer>();
    timer->initWithSprite(sprite);
    return timer;
}

ProgressTimer::ProgressTimer() = default;

bool ProgressTimer::init() {
    Node::init();
    _sprite.reset();
    _type = Type::Radial;
    _percentage = 0;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1, 1);
    _reverse = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size());
    return true;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    // Does not call init(), so a type, percentage or midpoint set earlier stays. A null sprite is
    // stored too: the timer then has an empty size and draws nothing.
    setSprite(sprite);
    return sprite != nullptr;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
    if (sprite) {
        sprite->setColor(getColor());
        sprite->setOpacity(getOpacity());
    }
    markDirty();
}

void ProgressTimer::setType(Type type) {
    _type = type;
    markDirty();
}

void ProgressTimer::setPercentage(float percentage) {
    float clamped = std::clamp(percentage, 0.0f, 100.0f);
    if (clamped != _percentage) {
        _percentage = clamped;
        markDirty();
    }
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // radialOutline() relies on the midpoint lying inside the unit square: its distances to the
    // sides would otherwise turn negative.
    _midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
    markDirty();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
    markDirty();
}

void ProgressTimer::setReverseDirection(bool reverse) {
    _reverse = reverse;
    markDirty();
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (_sprite) {
        _sprite->setColor(getDisplayedColor());
    }
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (_sprite) {
        _sprite->setOpacity(getDisplayedOpacity());
    }
}

std::vector<Vec2> ProgressTimer::barOutline() const {
    float alpha = _percentage / 100;
    // Each axis blends between full size (rate 0) and the percentage (rate 1). At 25% with rate
    // (1, 0) and midpoint (0.5, 0.5) the extent is (0.25, 1), so the bar covers x from 0.375 to
    // 0.625 at full height.
    Vec2 extent(1 - _barChangeRate.x + _barChangeRate.x * alpha,
                1 - _barChangeRate.y + _barChangeRate.y * alpha);
    Vec2 min(_midpoint.x * (1 - extent.x), _midpoint.y * (1 - extent.y));
    Vec2 max = min + extent;
    return {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)};
}

std::vector<Vec2> ProgressTimer::radialOutline() const {
    // Worked out clockwise; a reversed timer is the mirror image of a clockwise one.
    Vec2 mid(_reverse ? 1 - _midpoint.x : _midpoint.x, _midpoint.y);
    float sweep = _percentage / 100 * kTurn;
    std::vector<Vec2> points{mid, Vec2(mid.x, 1)};
    // The corners are listed clockwise from the top right, so those already passed join the
    // outline in order. One at angle zero coincides with the starting point and is left out.
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float angle = clockAngle(corner.x - mid.x, corner.y - mid.y);
        if (angle > 0 && angle < sweep) {
            points.push_back(corner);
        }
    }
    // Where the sweep's edge leaves the unit square.
    Vec2 dir(std::sin(sweep), std::cos(sweep));
    // The nearest side the direction faces ends the ray. The 1e-6 limits avoid dividing by almost
    // nothing, and a unit vector always passes at least one of them. At 25% around the centre the
    // reach is 0.5 and the edge ends at (1, 0.5).
    float reach = 1e9f;
    if (dir.x > 1e-6f)
        reach = std::min(reach, (1 - mid.x) / dir.x);
    if (dir.x < -1e-6f)
        reach = std::min(reach, -mid.x / dir.x);
    if (dir.y > 1e-6f)
        reach = std::min(reach, (1 - mid.y) / dir.y);
    if (dir.y < -1e-6f)
        reach = std::min(reach, -mid.y / dir.y);
    points.push_back(mid + dir * reach);
    if (_reverse) {
        for (Vec2& p : points) {
            p.x = 1 - p.x;
        }
    }
    return points;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    // Zero percent shows nothing, even for a bar whose change rate of (0, 0) would otherwise fill
    // the quad.
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0) {
        return;
    }
    auto quad = _sprite->localQuad();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Points are fractions of the sprite's quad; texture coordinates follow the same fractions.
    auto vertexAt = [&](const Vec2& f) {
        // Fraction (0, 0) lands on quad[0], (1, 0) on quad[1] and (0, 1) on quad[2]; the fourth
        // corner is not read.
        auto lerp = [&](float a0, float a1, float a2) {
            return a0 + (a1 - a0) * f.x + (a2 - a0) * f.y;
        };
        return Vertex{lerp(quad[0].x, quad[1].x, quad[2].x), lerp(quad[0].y, quad[1].y, quad[2].y),
                      lerp(quad[0].u, quad[1].u, quad[2].u), lerp(quad[0].v, quad[1].v, quad[2].v),
                      color};
    };
    std::vector<Vec2> outline = _type == Type::Bar ? barOutline() : radialOutline();
    std::vector<Vertex> fan;
    fan.reserve(outline.size());
    for (const Vec2& f : outline) {
        fan.push_back(vertexAt(f));
    }
    LocalGeometry shape;
    // The fan must start at the midpoint for a radial shape, because a sweep of more than half a
    // turn is not convex.
    shape.addFan(fan);
    shape.draw(renderer, worldTransform, _sprite->getTexture(), _sprite->getBlendMode());
}

void ProgressTimer::resetContent() {
    Node::resetContent();
}

}  // namespace engine
