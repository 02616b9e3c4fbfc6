/*
 * Scrolls a row of pictures by a fixed step per frame and carries each one that has fully left the
 * node's area to the other end of the row. addBackground lays pictures edge to edge, update moves
 * them all, and _wrap does the carrying. All three read the axis and sign from _direction, and the
 * area is the node's content size. Changing the direction leaves pictures already added where they
 * are.
 */
#include "game/libs/WParallax.h"

#include <algorithm>

namespace {

float low(const engine::Rect& box, bool horizontal) {
    return horizontal ? box.getMinX() : box.getMinY();
}

float high(const engine::Rect& box, bool horizontal) {
    return horizontal ? box.getMaxX() : box.getMaxY();
}

}  // namespace

WParallax* WParallax::create() {
    return engine::makeAutoreleased<WParallax>();
}

bool WParallax::init() {
    Node::init();
    scheduleUpdate();
    return true;
}

void WParallax::setDirection(int direction) {
    _direction = std::clamp(direction, 0, 3);
    _distance = 0;
}

engine::Vec2 WParallax::_along(float distance) const {
    return _horizontal() ? engine::Vec2(distance, 0) : engine::Vec2(0, distance);
}

void WParallax::addBackground(engine::Sprite* sprite) {
    if (!sprite) {
        return;
    }
    // With the lower left corner as anchor, a position is the picture's low edge, which is what
    // start is computed as.
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    engine::Vec2 position;
    if (!_backgrounds.empty()) {
        // Behind the last picture: on the side the strip comes from.
        engine::Rect last = _backgrounds.back()->getBoundingBox();
        engine::Size size = sprite->getContentSize();
        float extent = _horizontal() ? size.width : size.height;
        // Moving left with the last picture at 0 to 480, the new one starts at 480; moving right,
        // one 480 wide starts at 0 - 480 = -480.
        float start = _sign() < 0 ? high(last, _horizontal()) : low(last, _horizontal()) - extent;
        position = _horizontal() ? engine::Vec2(start, last.getMinY())
                                 : engine::Vec2(last.getMinX(), start);
    }
    sprite->setPosition(position);
    addChild(sprite);
    _backgrounds.emplace_back(sprite);
}

// The step is per call and ignores the frame time. While the node is hidden, neither the pictures
// nor the distance advance.
void WParallax::update(float) {
    if (!isVisible()) {
        return;
    }
    _distance += _speed;
    engine::Vec2 step = _along(_sign() * _speed);
    for (auto& sprite : _backgrounds) {
        sprite->setPosition(sprite->getPosition() + step);
    }
    // Wrapping waits until every picture has moved, so the edges that _wrap compares belong to the
    // same frame.
    for (auto& sprite : _backgrounds) {
        _wrap(sprite.get());
    }
}

void WParallax::_wrap(engine::Sprite* sprite) {
    const bool horizontal = _horizontal();
    const bool backwards = _sign() < 0;
    const engine::Rect box = sprite->getBoundingBox();
    const engine::Size& area = getContentSize();
    const float extent = horizontal ? area.width : area.height;
    bool gone = backwards ? high(box, horizontal) <= 0 : low(box, horizontal) >= extent;
    if (!gone) {
        return;
    }
    // The far end of the strip: the edge of the picture furthest behind, or the node's own
    // edge for a strip of one picture.
    float end = backwards ? extent : 0;
    bool first = true;
    for (const auto& other : _backgrounds) {
        if (other.get() == sprite) {
            continue;
        }
        engine::Rect o = other->getBoundingBox();
        float edge = backwards ? high(o, horizontal) : low(o, horizontal);
        // The first other picture replaces the starting value, or the node's own edge could win:
        // with an area of 480 and another picture ending at 300, the end is 300.
        end = first ? edge : (backwards ? std::max(end, edge) : std::min(end, edge));
        first = false;
    }
    // Moving left, with this picture at -480 to 0 and the other at 0 to 480, the shift is 480 -
    // (-480) = 960, so it lands at 480.
    float shift = backwards ? end - low(box, horizontal) : end - high(box, horizontal);
    sprite->setPosition(sprite->getPosition() + _along(shift));
}
