/*
 * Keeps a tree of nodes, turns each node's placement into transforms, and passes drawing and
 * life-cycle calls down the tree. A parent retains its children, while a child's _parent is a
 * plain pointer cleared on removal. Children enter with a running parent, which also resumes their
 * actions, callbacks and listeners; exit pauses these, and cleanup() removes them. Opacity and
 * colour are pushed down when they change, whereas transforms are worked out anew on every
 * visit(). A change to the picture must reach markDirty(), which tells the Director to draw again.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Most nodes are neither turned nor skewed, and every node's transform is made again each
// frame: a zero angle skips the trigonometry with the very values it gives (the cosine of
// either zero is 1; its sine and tangent are that zero).
float cosOfDegrees(float degrees) {
    return degrees == 0 ? 1.0f : std::cos(degrees * kDegreesToRadians);
}
float sinOfDegrees(float degrees) {
    return degrees == 0 ? degrees * kDegreesToRadians : std::sin(degrees * kDegreesToRadians);
}
float tanOfDegrees(float degrees) {
    return degrees == 0 ? degrees * kDegreesToRadians : std::tan(degrees * kDegreesToRadians);
}

// Children are visited and notified over a retained copy: a handler may remove any of them.
std::vector<RefPtr<Node>> retainedCopy(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : _children) {
        // A child retained elsewhere lives on, so it must not keep a pointer to this dying parent.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    auto* director = Director::getInstance();
    // Actions, callbacks and listeners are filed under this address, and the scheduled update
    // captures it. They have to go before the memory does.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->forgetTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Node::init() {
    // resetNodeFields() clears the flag, which is how a reused node may run init() again.
    assert(!_initialised && "init() ran twice on one node: create() already ran it");
    _initialised = true;
    return true;
}

void Node::markDirty() const {
    // A node not on show (hidden, or under a hidden parent) draws nothing, however it changes.
    for (const Node* node = this; node; node = node->_parent) {
        if (!node->_visible) {
            return;
        }
    }
    Director::getInstance()->markDirty();
}
Scheduler& Node::scheduler() const {
    return *Director::getInstance()->getScheduler();
}
ActionManager& Node::actionManager() const {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& Node::eventDispatcher() const {
    return *Director::getInstance()->getEventDispatcher();
}

void Node::addChild(Node* child) {
    // Without an order given, the child keeps the one it already has.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild of nothing");
    assert(!child->_parent && "a node has one parent");
    assert(child != this);
    // Repeats the assertions, which vanish in builds with NDEBUG; there a wrong call does nothing.
    if (!child || child->_parent || child == this) {
        return;
    }
    insertChild(child, localZOrder);
    // A child of a node that is not running waits, and enters later along with it.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    if (_cascadeOpacity) {
        // The child's displayed values still come from its earlier place, so they are worked out
        // again under this parent.
        child->updateDisplayedOpacity(_displayedOpacity);
    }
    if (_cascadeColor) {
        child->updateDisplayedColor(_displayedColor);
    }
    markDirty();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        // Set before the child is added, so its onEnter() can already see the tag.
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

// Takes a reference that detachChild() or the destructor gives back. The rising arrival number
// settles the order among equal z values.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_arrival = _nextArrival++;
    _children.push_back(child);
    _childrenSorted = false;
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // The child exits while it still has its parent, so its handler can look up the tree.
    if (child->_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit may have removed the child already (a handler that tidies up); find it again.
    auto it = std::find(_children.begin(), _children.end(), child);
    (void)index;
    if (it == _children.end()) {
        return;
    }
    _children.erase(it);
    child->_parent = nullptr;
    markDirty();
    // Comes last, because this may have been the final reference and the child may be destroyed
    // here.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (auto& child : retainedCopy(_children)) {
        // Removing one child runs handlers that may remove or move others; those no longer belong
        // here and are passed over.
        if (child->_parent == this) {
            removeChild(child.get(), cleanup);
        }
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match. With duplicate tags the answer
    // depends on the list's current order.
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

// The reference is to the live list: adding or removing children while looping over it invalidates
// the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return _children;
}

// Sorting is put off until the order matters, so adding many children costs one sort. It is const
// because the order is only brought up to date, not changed in meaning.
void Node::sortAllChildren() const {
    if (_childrenSorted) {
        return;
    }
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        // Lower z first, then earlier arrival: z 0 arriving first, z 0 second and z -1 third come
        // out as third, first, second.
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_arrival < b->_arrival;
    });
    _childrenSorted = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->_parent == this) {
        child->_localZOrder = localZOrder;
        // A fresh arrival number puts the child in front of its siblings of equal z, even when its
        // own z is unchanged.
        child->_arrival = _nextArrival++;
        _childrenSorted = false;
        markDirty();
    }
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        // The parent has to mark its list unsorted, so the change goes through it. Without a
        // parent the value simply waits for addChild().
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::setPosition(const Vec2& position) {
    _position = position;
    // The last kind of position set wins: this one switches the fractional one off, and
    // setNormalizedPosition() switches it on.
    _usingNormalizedPosition = false;
    markDirty();
}

void Node::setNormalizedPosition(const Vec2& fraction) {
    _normalizedPosition = fraction;
    _usingNormalizedPosition = true;
    markDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, _scaleY);
}
void Node::setScaleY(float scaleY) {
    setScale(_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    _rotationX3D = degrees.x;
    _rotationY3D = degrees.y;
    _rotation = degrees.z;
    markDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markDirty();
}

void Node::setVisible(bool visible) {
    if (_visible != visible) {
        _visible = visible;
        // Shown or hidden, it changes the picture wherever its parents are on show.
        if (_parent) {
            // Asks the parent, because markDirty() on a node just hidden would stop at that node
            // and the picture would keep showing it.
            _parent->markDirty();
        } else {
            Director::getInstance()->markDirty();
        }
    }
}

void Node::setOpacity(std::uint8_t opacity) {
    _opacity = opacity;
    std::uint8_t parentOpacity =
        _parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : std::uint8_t{255};
    updateDisplayedOpacity(parentOpacity);
    markDirty();
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Computed in int and rounded down: 128 under a parent at 128 gives 16384 / 255 = 64, and a
    // parent at 255 changes nothing.
    _displayedOpacity = static_cast<std::uint8_t>(_opacity * parentOpacity / 255);
    // The push ends at the first node that does not cascade, so its descendants keep their values.
    if (_cascadeOpacity) {
        for (Node* child : _children) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Node::setColor(const Color3B& color) {
    _color = color;
    Color3B parentColor =
        _parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::white();
    updateDisplayedColor(parentColor);
    markDirty();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(static_cast<std::uint8_t>(_color.r * parentColor.r / 255),
                              static_cast<std::uint8_t>(_color.g * parentColor.g / 255),
                              static_cast<std::uint8_t>(_color.b * parentColor.b / 255));
    if (_cascadeColor) {
        for (Node* child : _children) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    for (Node* child : _children) {
        // Switching off hands the children 255, so they lose the share of this node's fade they
        // had taken on.
        child->updateDisplayedOpacity(enabled ? _displayedOpacity : std::uint8_t{255});
    }
    markDirty();
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    for (Node* child : _children) {
        child->updateDisplayedColor(enabled ? _displayedColor : Color3B::white());
    }
    markDirty();
}

// Maps this node's space into its parent's, with the anchor point landing on the position. It is
// computed on each call from the current fields, so there is no cached matrix to keep in step.
AffineTransform Node::getNodeToParentTransform() const {
    Vec2 position = _position;
    // A fraction of (0.5, 1) in a parent of 400 by 300 becomes (200, 300). Without a parent there
    // is no size to take it from, and the plain position is used.
    if (_usingNormalizedPosition && _parent) {
        const Size& parentSize = _parent->_contentSize;
        position = Vec2(_normalizedPosition.x * parentSize.width,
                        _normalizedPosition.y * parentSize.height);
    }
    Vec2 pivot = getAnchorPointInPoints();
    if (_ignoreAnchorPointForPosition) {
        // Moving the position by the pivot cancels the anchor's shift below, so an unscaled,
        // unturned node has its lower left corner at the position while still turning about its
        // anchor.
        position += pivot;
    }
    // Scale (narrowed by the x and y tilts), then skew, then a clockwise turn.
    float sx = _scaleX * cosOfDegrees(_rotationY3D);
    float sy = _scaleY * cosOfDegrees(_rotationX3D);
    float tanX = tanOfDegrees(_skewX);
    float tanY = tanOfDegrees(_skewY);
    float cr = cosOfDegrees(_rotation);
    float sr = sinOfDegrees(_rotation);
    // Skew·Scale = [[sx, tanX·sy], [tanY·sx, sy]]; Rotation = [[cr, sr], [-sr, cr]].
    float k00 = sx, k01 = tanX * sy, k10 = tanY * sx, k11 = sy;
    AffineTransform t;
    // Rotation times Skew·Scale, written out. At 90 degrees with scale 1, a and d are 0, b is -1
    // and c is 1, so the x axis points down, which is clockwise with y up.
    t.a = cr * k00 + sr * k10;
    t.c = cr * k01 + sr * k11;
    t.b = -sr * k00 + cr * k10;
    t.d = -sr * k01 + cr * k11;
    // Chosen so that the pivot maps onto the position: size 100 by 50, anchor (0.5, 0.5) and
    // position (200, 100) give a translation of (150, 75).
    t.tx = position.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = position.y - (t.b * pivot.x + t.d * pivot.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // Nearest parent first: each step carries the result one space further out, and the order
        // cannot be swapped.
        t = AffineTransform::concat(t, p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor point instead of the lower left corner.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // In the parent's space, and from this node's own content size only; children that stick out
    // are not counted.
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, _contentSize.width, _contentSize.height));
}

void Node::onEnter() {
    plainOnEnter();
}
void Node::onEnterTransitionDidFinish() {}
void Node::onExit() {
    plainOnExit();
}

void Node::plainOnEnter() {
    // Set before the children enter, so a child added by one of their handlers enters at once
    // through addChild(). The check on _running below then keeps it from entering twice.
    _running = true;
    for (auto& child : retainedCopy(_children)) {
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
    }
    // Comes after the children, so they are all running before this node's own callbacks and
    // actions wake.
    resume();
}

void Node::plainOnExit() {
    pause();
    // Cleared before the children exit, so one added by a handler meanwhile does not enter a node
    // that is leaving.
    _running = false;
    for (auto& child : retainedCopy(_children)) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Removes for good what pause() only suspends, for this node and everything below it. The node
    // stays usable, but has to schedule and listen afresh.
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher().removeEventListenersForTarget(this);
    for (auto& child : retainedCopy(_children)) {
        child->cleanup();
    }
}

// Restores a new node's look and identity. Parent, children, z order, running state, actions and
// callbacks are not touched.
void Node::resetNodeFields() {
    _initialised = false;
    _tag = kInvalidTag;
    _name.clear();
    _position = Vec2();
    _normalizedPosition = Vec2();
    _usingNormalizedPosition = false;
    _anchorPoint = Vec2();
    _ignoreAnchorPointForPosition = false;
    _contentSize = Size();
    _scaleX = _scaleY = 1;
    _rotation = _rotationX3D = _rotationY3D = 0;
    _skewX = _skewY = 0;
    _visible = true;
    _opacity = _displayedOpacity = 255;
    _color = _displayedColor = Color3B::white();
    _cascadeOpacity = _cascadeColor = false;
    markDirty();
}

void Node::resetContent() {
    // Has to come before init(), which asserts that the node is not yet initialised. As init() is
    // virtual, a derived class restores its own fields there.
    resetNodeFields();
    init();
}

Action* Node::runAction(Action* action) {
    assert(action);
    if (action) {
        // An action given to a node that is not running or is paused starts out paused, and
        // resume() sets it going, at the latest when the node enters.
        actionManager().addAction(action, this, !_running || _paused);
    }
    return action;
}

Action* Node::runTaggedAction(int tag, Action* action) {
    // The old action stops before the new one is added; the other way round, the stop could hit
    // the new one, which carries the same tag.
    stopActionByTag(tag);
    action->setTag(tag);
    return runAction(action);
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    _updateScheduled = true;
    // The lambdas hold a bare pointer to this node, so the destructor must make the scheduler
    // forget it. They call the methods afresh each time instead of fixing a value now.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority,
                               !_running || _paused, [this] { return quietUpdateSeconds(); },
                               [this] { return rulesQuietUpdateSeconds(); });
}

void Node::unscheduleUpdate() {
    _updateScheduled = false;
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running || _paused,
                         key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // An interval of 0 and a repeat of 0 leave a single call once the delay is over.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    _updateScheduled = false;
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::pause() {
    // Concerns this node alone: its children carry on unless paused themselves. The flag is kept
    // as well, so that whatever is scheduled or run later starts out paused too.
    _paused = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    eventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    _paused = false;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    eventDispatcher().resumeEventListenersForTarget(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform,
                 std::uint8_t parentFlags) {
    if (!_visible) {
        return;
    }
    // The node's own transform applies first, then what the parents passed down.
    AffineTransform world = AffineTransform::concat(getNodeToParentTransform(), parentTransform);
    // The loops below rely on this order: the first stops at the first z that is not negative, and
    // the second carries on from there.
    sortAllChildren();
    std::size_t i = 0;
    // Children with a negative z are drawn before this node and so lie behind it; those from 0 up
    // are drawn over it.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, world, parentFlags);
    }
    // Only the node's own drawing is skipped at zero opacity. The children are still visited,
    // since without cascading they may well be visible.
    if (_displayedOpacity > 0) {
        draw(renderer, world);
    }
    for (; i < _children.size(); ++i) {
        _children[i]->visit(renderer, world, parentFlags);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
