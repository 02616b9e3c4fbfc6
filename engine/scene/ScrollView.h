// ScrollView: a window onto a larger inner container that the player drags. Children added to
// the view go into the inner container; the view clips them to its own rectangle, lets a drag
// overshoot its ends and springs back (bounce), keeps gliding after a flick, and can show a
// scroll bar. A touch that begins inside the view is followed even when a child claimed it
// first, as long as that child does not swallow it.
//
//     auto* list = engine::ScrollView::create();
//     list->setContentSize(engine::Size(400, 300));      // the visible window
//     list->setInnerContainerSize(engine::Size(400, 1200));
//     list->setBounceEnabled(true);
//     list->setScrollBarWidth(8);
//     list->addChild(row);                                // placed in the inner container
//     list->jumpToTop();
#pragma once

#include <deque>
#include <functional>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingRectangleNode;
class EventListenerTouchOneByOne;
class LayerColor;
class Touch;

class ScrollView : public Node {
  public:
    enum class Direction { Vertical, Horizontal };

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    // The size of the visible window.
    void setContentSize(const Size& size) override;
    // Never smaller than the window: a short list still fills it, from the top (or left).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return _inner; }
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }
    void setInertiaScrollEnabled(bool enabled) { _inertia = enabled; }
    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const;
    void setTouchEnabled(bool enabled);
    void setSwallowTouches(bool swallow);

    void setScrollBarEnabled(bool enabled);
    void setScrollBarWidth(float width);
    void setScrollBarColor(const Color3B& color);
    void setScrollBarOpacity(std::uint8_t opacity);
    bool isScrollBarShown() const;

    // The start (top, or left) and the end (bottom, or right) of the inner container.
    void jumpToTop() { jumpToPercent(0); }
    void jumpToBottom() { jumpToPercent(100); }
    // 0 shows the start, 100 the end.
    void jumpToPercent(float percent);
    void scrollToTop(float seconds) { scrollToPercent(0, seconds); }
    void scrollToBottom(float seconds) { scrollToPercent(100, seconds); }
    void scrollToPercent(float percent, float seconds);
    // 0 at the start, 100 at the end; beyond while overshooting.
    float getScrolledPercent() const;
    bool isDragging() const { return _dragging; }
    // Moving by itself: gliding, springing back or scrolling to a place.
    bool isAutoScrolling() const { return _motion != Motion::None; }

    // Called whenever the inner container moved.
    void setScrollCallback(std::function<void(ScrollView*)> callback) {
        _onScroll = std::move(callback);
    }

    void onEnter() override;
    void update(float dt) override;
    double quietUpdateSeconds() const override;

  protected:
    // The inner container's position along the scrolling axis, and its allowed range.
    float offset() const;
    void setOffset(float offset);
    float minOffset() const;
    float maxOffset() const { return 0; }
    float windowLength() const;
    // Starts an eased move of the inner container to `target` over `seconds`.
    void startMoveTo(float target, float seconds);
    void stopMotion();
    // The player let go; `velocity` is the finger's along the axis (points per second).
    virtual void onDragEnded(float velocity);
    // Adds a decoration of the view itself (not scrolled, above the content).
    void addDecoration(Node* node, int localZOrder);

  private:
    enum class Motion { None, Glide, MoveTo };
    struct Sample {
        double time;
        float position;
    };

    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    float axis(const Vec2& v) const { return _direction == Direction::Vertical ? v.y : v.x; }
    bool isShownOnStage() const;
    void layoutScrollBar();
    void glide(float dt);
    float outOfRange(float offset) const;

    Direction _direction = Direction::Vertical;
    ClippingRectangleNode* _clipper = nullptr;  // child
    Node* _inner = nullptr;                     // child of _clipper
    LayerColor* _bar = nullptr;                 // child
    EventListenerTouchOneByOne* _listener = nullptr;
    bool _bounce = false;
    bool _inertia = true;
    bool _barEnabled = true;
    float _barWidth = 4;
    std::uint8_t _barOpacity = 100;

    bool _dragging = false;
    int _touchId = -1;  // the touch being followed
    std::deque<Sample> _samples;
    double _clock = 0;

    Motion _motion = Motion::None;
    float _velocity = 0;
    float _moveFrom = 0, _moveTo = 0, _moveTime = 0, _moveElapsed = 0;
    std::function<void(ScrollView*)> _onScroll;
};

}  // namespace engine
