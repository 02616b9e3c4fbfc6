// WSprite: a sprite of the game's own that knows the name of the picture it shows and can be
// tapped. Sprites come from the node pool (create()) and go back to it (removeObject()).
//
// A tap runs the touch callback as an action, so it happens at the next action step and never
// inside the touch handler. A sprite that is hidden (itself or an ancestor), has touch switched
// off, or is faded to 253 or below without enableOpacity(true) ignores touches. In a list that
// lets touches through, a finger that moved more than 20 points is a drag, not a tap.
//
//     auto* gem = WSprite::create("jewel/red.png");
//     gem->setOnTouchFunc([] { engine::log("tapped"); });
//     gem->registerTouch();
//     board->addChild(gem);
//     gem->removeObject();   // back to the pool when done
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/Sprite.h"
#include "game/libs/WPoolObject.h"
#include "game/libs/WTouchListeners.h"

class WSprite : public engine::Sprite, public WPoolObject {
  public:
    using TouchFunc = std::function<void()>;
    // Moves longer than this between touch down and up are drags in lists that share touches.
    static constexpr float kDragDistance = 20.0f;

    static WSprite* create(const std::string& imageName);
    WSprite() = default;
    ~WSprite() override;

    void onEnter() override;
    void onExit() override;

    virtual void enableOneClick(bool enable);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Whether a world point lies in the touch rectangle.
    virtual bool _isTouched(const engine::Vec2& worldPoint) const;
    virtual const std::string& getimageNameNow() const { return _imageName; }
    virtual void setimageNameNow(const std::string& name) { _imageName = name; }
    virtual bool getInArrayPool() const { return _inArrayPool; }

    using engine::Sprite::setSpriteFrame;
    void setSpriteFrame(engine::SpriteFrame* frame) override;
    void setSpriteFrame(const std::string& name) override;
    // Shows a picture by name: from the frame cache, or from its file. The name already shown
    // changes nothing.
    void setFrame(const std::string& name, bool fromCache = true);
    void clearTexture();

    using engine::Sprite::setPosition;
    void setPosition(const engine::Vec2& position) override;
    void setAutomaticRotate(bool enable) { _automaticRotate = enable; }
    bool isAutomaticRotate() const { return _automaticRotate; }

    void setOnTouchFunc(TouchFunc callback) { _touchFunc = std::move(callback); }
    const TouchFunc& getFunction() const { return _touchFunc; }
    void registerTouch();
    void registerMultiTouch();
    void unregisterTouch();
    bool isRegisteredTouch() const;
    void enableSwallow(bool swallow);
    void enableTouch(bool enable) { _touchEnabled = enable; }
    bool isTouchEnabled() const { return _touchEnabled; }
    bool isOneClick() const { return _oneClick; }
    // Lets a faded sprite take touches.
    void enableOpacity(bool enable) { _touchableWhenFaded = enable; }

    // All zero means the content box.
    void setRect(const engine::Rect& rect) { _touchRect = rect; }
    engine::Rect getRect() const;
    bool isVisibleInScene() const;
    const engine::Vec2& getTouchStart() const { return _touchStart; }
    const engine::Vec2& getTouchEnd() const { return _touchEnd; }

    float getPositionX1() const;
    float getPositionX2() const;
    float getPositionY1() const;
    float getPositionY2() const;

    void removeObject();
    void clearObject();

    // The pool's reset of a sprite given back.
    void _resetPoolContent();

  protected:
    // Hidden, switched off, or too faded to be meant for touching.
    bool _ignoresTouch() const;
    // A move past the drag distance, in a list whose listener lets touches through.
    bool _isDrag() const;
    void _runTouchFunc();
    // What sprites and buttons reset alike when they go back to the pool.
    void _resetWidgetState();
    void _setInArrayPool(bool inPool) { _inArrayPool = inPool; }

    engine::Vec2 _touchStart;
    engine::Vec2 _touchEnd;

  private:
    TouchFunc _touchFunc;
    WTouchListeners _touch;
    std::string _imageName;
    engine::Rect _touchRect;
    bool _touchEnabled = true;
    bool _oneClick = false;
    bool _touchableWhenFaded = false;
    bool _automaticRotate = false;
    bool _inArrayPool = false;
};
