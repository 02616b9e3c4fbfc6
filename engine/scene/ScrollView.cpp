/*
 * Moves an inner container behind a clipped window, by finger or by itself. Moves along the axis
 * go through setOffset() to setInnerContainerPosition(), which lays out the bar and calls the
 * scroll callback. Touches drag the container and collect samples of the finger; on release
 * onDragEnded() picks a spring back, a glide or rest, and update() carries that motion on. The
 * offset runs from minOffset(), zero or negative, to 0; for a vertical list the minimum shows the
 * top, for a horizontal one 0 shows the left.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"

namespace engine {
namespace {

// The finger's speed is measured over its last tenth of a second.
constexpr double kVelocityWindow = 0.1;
// A glide loses this share of its speed each second; beyond an end it stops much faster.
constexpr float kGlideFriction = 3.0f;
// Used as a rate in exp(-rate * dt): a step of 1/60 s past an end keeps about 74% of the speed,
// against about 95% inside the range.
constexpr float kOvershootFriction = 18.0f;
// In points per second: a release slower than this starts no glide, and a glide inside the range
// ends below it.
constexpr float kStopSpeed = 8.0f;
constexpr float kBounceBackTime = 0.3f;
// How far past an end a drag or glide may go, as a share of the window.
constexpr float kMaxOvershoot = 0.3f;

// Starts at twice the average speed and slows to a halt: halfway through the time, 0.75 of the way
// is done.
float easeOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

ScrollView* ScrollView::create() {
    return makeAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    if (!Node::init()) {
        return false;
    }
    _clipper = ClippingRectangleNode::create();
    _inner = Node::create();
    _clipper->addChild(_inner);
    // Node::addChild is named outright because this class's own addChild() puts children into
    // _inner.
    Node::addChild(_clipper, 0);
    _bar = LayerColor::create(Color4B(255, 255, 255, 255), _barWidth, 0);
    _bar->setOpacity(_barOpacity);
    Node::addChild(_bar, 1);

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    _listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    // A cancelled touch ends like a lifted one, so the drag flag is cleared and an overshoot still
    // springs back.
    _listener->onTouchCancelled = [this](Touch* touch, Event*) { touchEnded(touch); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_listener, this);
    layoutScrollBar();
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    // update() drives both the motions and the clock that times the finger's samples.
    scheduleUpdate();
}

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    // Setting the same size again resets the position across the new axis and clamps the offset to
    // that axis's range.
    setInnerContainerSize(getInnerContainerSize());
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Before init() has made the children there is nothing to lay out. Afterwards the container is
    // sized again, as it must not be smaller than the new window.
    if (_clipper) {
        _clipper->setClippingRegion(Rect(Vec2(), size));
        setInnerContainerSize(getInnerContainerSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& window = getContentSize();
    // Keep what is shown at the start (the top) in place when the height changes.
    float fromTop = _inner->getPositionY() + _inner->getContentSize().height;
    // The size passed in may be a reference to the container's own size, as from setContentSize(),
    // so it is read here for the last time, before it is replaced.
    _inner->setContentSize(
        Size(std::max(size.width, window.width), std::max(size.height, window.height)));
    if (_direction == Direction::Vertical) {
        // The top edge stays where it was. With a 300 high window showing the top of a 1200 high
        // container, y is -900 and the edge is at 300; growing to 1500 moves y to -1200.
        _inner->setPosition(0, fromTop - _inner->getContentSize().height);
    } else {
        _inner->setPositionY(0);
    }
    // The container is at least as large as the window, so the minimum is not above the maximum,
    // as std::clamp requires. This also lays out the bar and calls the callback, even if nothing
    // moved.
    setOffset(std::clamp(offset(), minOffset(), maxOffset()));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

// The position is taken as given, without clamping, which is what lets drags and glides go past an
// end. The callback runs last, when position and bar already agree.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _inner->setPosition(position);
    layoutScrollBar();
    if (_onScroll) {
        _onScroll(this);
    }
}

void ScrollView::addChild(Node* child) {
    _inner->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    _inner->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Content lives in _inner; anything else, such as a decoration, is left to Node to remove from
    // the view itself.
    if (child && child->getParent() == _inner) {
        _inner->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Clears the content alone: the clipper, the bar and decorations are children of the view and
    // stay.
    _inner->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::addDecoration(Node* node, int localZOrder) {
    Node::addChild(node, localZOrder);
}

void ScrollView::setClippingEnabled(bool enabled) {
    _clipper->setClippingEnabled(enabled);
}

bool ScrollView::isClippingEnabled() const {
    return _clipper->isClippingEnabled();
}

void ScrollView::setTouchEnabled(bool enabled) {
    _listener->setEnabled(enabled);
}

void ScrollView::setSwallowTouches(bool swallow) {
    _listener->setSwallowTouches(swallow);
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    _barEnabled = enabled;
    layoutScrollBar();
}

void ScrollView::setScrollBarWidth(float width) {
    _barWidth = std::max(0.0f, width);
    layoutScrollBar();
}

void ScrollView::setScrollBarColor(const Color3B& color) {
    _bar->setColor(color);
}

void ScrollView::setScrollBarOpacity(std::uint8_t opacity) {
    _barOpacity = opacity;
    _bar->setOpacity(opacity);
}

bool ScrollView::isScrollBarShown() const {
    return _bar->isVisible();
}

float ScrollView::offset() const {
    return axis(_inner->getPosition());
}

void ScrollView::setOffset(float value) {
    Vec2 p = _inner->getPosition();
    if (_direction == Direction::Vertical) {
        p.y = value;
    } else {
        p.x = value;
    }
    setInnerContainerPosition(p);
}

// Zero when the content just fills the window; a 300 window over 1200 of content gives -900.
float ScrollView::minOffset() const {
    return windowLength() -
           axis(Vec2(_inner->getContentSize().width, _inner->getContentSize().height));
}

float ScrollView::windowLength() const {
    return axis(Vec2(getContentSize().width, getContentSize().height));
}

// Signed distance past the nearer end, 0 inside. In a range of -900 to 0, a value of 30 gives 30
// and -950 gives -50, so value minus result is the end itself.
float ScrollView::outOfRange(float value) const {
    if (value < minOffset()) {
        return value - minOffset();
    }
    if (value > maxOffset()) {
        return value - maxOffset();
    }
    return 0;
}

// The start of a vertical list is its top, where the container sits lowest; of a horizontal one
// its left, where the container sits furthest right.
void ScrollView::jumpToPercent(float percent) {
    // Without this a running glide or move would carry the list away again on the next update.
    stopMotion();
    float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    float start = _direction == Direction::Vertical ? minOffset() : maxOffset();
    float end = _direction == Direction::Vertical ? maxOffset() : minOffset();
    // In a vertical range of -900 to 0, 25 percent gives -900 + 900 * 0.25 = -675.
    setOffset(start + (end - start) * t);
}

void ScrollView::scrollToPercent(float percent, float seconds) {
    float t = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    float start = _direction == Direction::Vertical ? minOffset() : maxOffset();
    float end = _direction == Direction::Vertical ? maxOffset() : minOffset();
    // The target is fixed now, from the current sizes; resizing the container during the move does
    // not shift it.
    startMoveTo(start + (end - start) * t, seconds);
}

float ScrollView::getScrolledPercent() const {
    float range = maxOffset() - minOffset();
    // Content that fits has no range to divide by and counts as being at the start.
    if (range <= 0) {
        return 0;
    }
    float fromStart =
        _direction == Direction::Vertical ? offset() - minOffset() : maxOffset() - offset();
    return fromStart / range * 100.0f;
}

void ScrollView::startMoveTo(float target, float seconds) {
    // A time of zero or less jumps at once, which also keeps update() from dividing by it.
    if (seconds <= 0) {
        stopMotion();
        setOffset(target);
        return;
    }
    _motion = Motion::MoveTo;
    _moveFrom = offset();
    _moveTo = target;
    _moveTime = seconds;
    _moveElapsed = 0;
}

void ScrollView::stopMotion() {
    _motion = Motion::None;
    _velocity = 0;
}

// A hidden ancestor hides the view too, so the whole chain of parents is checked before a touch is
// taken.
bool ScrollView::isShownOnStage() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return isRunning();
}

bool ScrollView::touchBegan(Touch* touch) {
    // One finger at a time: a second touch is refused while the first is dragging.
    if (_dragging || !isShownOnStage()) {
        return false;
    }
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(Vec2(), getContentSize()).containsPoint(local)) {
        return false;
    }
    // A finger on a moving list stops it where it is.
    stopMotion();
    _dragging = true;
    _touchId = touch->getId();
    _samples.clear();
    // Samples are in the view's own space, which does not move with the content, so they measure
    // the finger and not the list.
    _samples.push_back({_clock, axis(local)});
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!_dragging || touch->getId() != _touchId) {
        return;
    }
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    float delta = axis(now) - axis(before);
    float next = offset() + delta;
    float over = outOfRange(next);
    if (over != 0) {
        if (!_bounce) {
            // Without bounce the list is pinned to the end it would have passed.
            next -= over;
        } else {
            // Past an end the list follows the finger only halfway, and no further than a
            // share of the window.
            float end = next - over;
            float already = outOfRange(offset());
            bool sameEnd = already != 0 && (already > 0) == (over > 0);
            // Just the part of the step beyond the end is halved. At 20 past the end, 10 more
            // gives 20 + (30 - 20) * 0.5 = 25; crossing from 5 inside to 10 outside gives 5.
            float extra = sameEnd ? already + (over - already) * 0.5f : over * 0.5f;
            float limit = windowLength() * kMaxOvershoot;
            next = end + std::clamp(extra, -limit, limit);
        }
    }
    setOffset(next);
    _samples.push_back({_clock, axis(now)});
    // Old samples go, but two are kept, the fewest that give a speed.
    while (_samples.size() > 2 && _clock - _samples.front().time > kVelocityWindow) {
        _samples.pop_front();
    }
}

void ScrollView::touchEnded(Touch* touch) {
    if (!_dragging || touch->getId() != _touchId) {
        return;
    }
    _dragging = false;
    _touchId = -1;
    float velocity = 0;
    if (_samples.size() >= 2) {
        double span = _samples.back().time - _samples.front().time;
        // The clock advances in update() alone, so moves between two updates share a time and
        // would divide by zero. Otherwise 40 points over 0.1 s give 400 points per second.
        if (span > 0) {
            velocity =
                static_cast<float>((_samples.back().position - _samples.front().position) / span);
        }
    }
    _samples.clear();
    onDragEnded(velocity);
}

void ScrollView::onDragEnded(float velocity) {
    float over = outOfRange(offset());
    // Springing back comes before inertia: a list let go past an end does not glide, however fast
    // the finger was.
    if (over != 0) {
        startMoveTo(offset() - over, kBounceBackTime);
    } else if (_inertia && std::fabs(velocity) > kStopSpeed) {
        _motion = Motion::Glide;
        _velocity = velocity;
    }
}

void ScrollView::glide(float dt) {
    float next = offset() + _velocity * dt;
    float over = outOfRange(next);
    if (over != 0 && !_bounce) {
        setOffset(next - over);
        stopMotion();
        return;
    }
    float limit = windowLength() * kMaxOvershoot;
    if (over != 0 && std::fabs(over) > limit) {
        next -= over - std::copysign(limit, over);
        _velocity = 0;
    }
    setOffset(next);
    // The exponential makes the slowing independent of the step length: inside the range about 5%
    // of the speed is left after one second, in 30 steps or in 60.
    _velocity *= std::exp(-(over != 0 ? kOvershootFriction : kGlideFriction) * dt);
    if (std::fabs(_velocity) < kStopSpeed * (over != 0 ? 4.0f : 1.0f)) {
        stopMotion();
        if (over != 0) {
            startMoveTo(next - over, kBounceBackTime);
        }
    }
}

double ScrollView::quietUpdateSeconds() const {
    // At rest only its clock moves, and only a touch reads it.
    return _motion == Motion::None ? std::numeric_limits<double>::infinity() : 0.0;
}

void ScrollView::update(float dt) {
    // Advanced before the motion check, since touches need the time while the list is at rest.
    _clock += dt;
    switch (_motion) {
        case Motion::None:
            return;
        case Motion::Glide:
            glide(dt);
            return;
        case Motion::MoveTo: {
            _moveElapsed += dt;
            // Capped at 1, so a long last step ends at the target and not beyond it.
            float t = std::min(1.0f, _moveElapsed / _moveTime);
            setOffset(_moveFrom + (_moveTo - _moveFrom) * easeOut(t));
            if (t >= 1) {
                stopMotion();
            }
            return;
        }
    }
}

void ScrollView::layoutScrollBar() {
    // Sizes may be set before init() has made the bar.
    if (!_bar) {
        return;
    }
    float window = windowLength();
    float content = axis(Vec2(_inner->getContentSize().width, _inner->getContentSize().height));
    // Content longer than the window is required, which also keeps the division below away from
    // zero.
    bool shown = _barEnabled && _barWidth > 0 && content > window && window > 0;
    _bar->setVisible(shown);
    if (!shown) {
        return;
    }
    // The bar is as long as the window's share of the content, shortened while overshooting.
    float length = std::max(_barWidth * 2, window * window / content);
    length = std::max(_barWidth, length - std::fabs(outOfRange(offset())));
    float fraction = std::clamp(getScrolledPercent() / 100.0f, 0.0f, 1.0f);
    float travel = window - length;
    const Size& size = getContentSize();
    if (_direction == Direction::Vertical) {
        _bar->changeWidthAndHeight(_barWidth, length);
        // The bar runs downwards as the list scrolls. With a length of 75 the travel is 225, so
        // the start puts it at y 225, touching the top, and the end at 0. Overshoot shortens it
        // while the clamped fraction holds it against that edge.
        _bar->setPosition(size.width - _barWidth, travel * (1 - fraction));
    } else {
        _bar->changeWidthAndHeight(length, _barWidth);
        _bar->setPosition(travel * fraction, 0);
    }
}

}  // namespace engine
