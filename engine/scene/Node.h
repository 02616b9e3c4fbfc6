// Node: one element of the scene tree, with its transform, colour, children, actions,
// scheduled callbacks and touch listeners.
//
// Children are drawn in order of local z-order, then order of arrival; a parent retains its
// children. Transforms compose from the parent down. Everything a node runs over time (actions,
// callbacks, listeners) pauses and resumes with it and is dropped by cleanup().
//
//     auto* piece = engine::Node::create();
//     piece->setPosition(46, 46);
//     board->addChild(piece, 1, 7);                       // z-order 1, tag 7
//     piece->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, -92)));
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace engine {

class Action;
class Renderer;
class Scheduler;
class ActionManager;
class EventDispatcher;

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;

    // Sets up a freshly made node; subclasses extend it and call their base's init() first.
    // create() runs it once (makeAutoreleased does) and resetContent() once more after clearing
    // the node; running it twice on one node in between builds everything twice, so debug
    // builds stop there. An initWith...() sets a node up further and never runs init() again.
    virtual bool init();

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren() const;

    // --- identity ---
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    Ref* getUserObject() const { return _userObject.get(); }
    void setUserObject(Ref* object) { _userObject = object; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    // A position as a fraction of the parent's content size, applied when the transform is built.
    void setNormalizedPosition(const Vec2& fraction);
    const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise, as players see a turning wheel.
    void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    // x and y tilt the flat node around its own axes (it narrows as it turns); z is rotation.
    void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return Vec3(_rotationX3D, _rotationY3D, _rotation); }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setLocalZOrder(int z);

    // --- appearance ---
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _opacity; }
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- transforms ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Rect getBoundingBox() const;

    // --- stage ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();
    // What every node does on entering and leaving the stage, callable on its own so that a
    // subclass which overrides onEnter/onExit can still run exactly the plain behaviour.
    void plainOnEnter();
    void plainOnExit();
    bool isRunning() const { return _running; }
    // Back to the freshly constructed state (transform, colour, tag, size, flags), then init().
    virtual void resetContent();

    // --- actions ---
    Action* runAction(Action* action);
    // Runs `action` under `tag`, first stopping the pending action of that tag: one chain of
    // steps per tag, never two.
    Action* runTaggedAction(int tag, Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduled callbacks ---
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Game seconds in which update() will change nothing (0: the next one may); a loop that
    // sleeps until the next change asks it.
    virtual double quietUpdateSeconds() const { return 0; }
    // The same for the rules: game seconds in which update() changes nothing but looks.
    virtual double rulesQuietUpdateSeconds() const { return quietUpdateSeconds(); }
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Freezes this node's actions, callbacks and touch listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // --- drawing ---
    // Draws this node and its children; `parentTransform` maps the parent's space to the world.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       std::uint8_t parentFlags);
    // Draws only this node's own content, with its world transform already composed.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform);
    // Scene-graph order of the last traversal; the event dispatcher asks the last drawn first.
    unsigned getEventOrder() const { return _eventOrder; }
    void setEventOrder(unsigned order) { _eventOrder = order; }

  protected:
    // Something about this node changed: the next frame must be drawn, if it is on show.
    void markDirty() const;
    Scheduler& scheduler() const;
    ActionManager& actionManager() const;
    EventDispatcher& eventDispatcher() const;
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void insertChild(Node* child, int localZOrder);
    void resetNodeFields();

  private:
    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _childrenSorted = true;
    unsigned long long _arrival = 0;
    unsigned long long _nextArrival = 0;

    int _tag = kInvalidTag;
    std::string _name;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;

    Vec2 _position;
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition = false;
    Vec2 _anchorPoint;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0, _rotationX3D = 0, _rotationY3D = 0;
    float _skewX = 0, _skewY = 0;
    int _localZOrder = 0;

    bool _visible = true;
    std::uint8_t _opacity = 255, _displayedOpacity = 255;
    Color3B _color, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;

    bool _running = false;
    bool _initialised = false;
    bool _paused = false;
    bool _updateScheduled = false;
    unsigned _eventOrder = 0;
};

}  // namespace engine
