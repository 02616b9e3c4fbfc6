// WScene: the base of every screen. It is as large as the device size, plays sound through the
// audio control, hands touches, the back key and the accelerometer to handlers a screen
// overrides or callbacks it sets, and gives its pooled contents back when it closes.
//
//     class HomeScene : public WScene {
//         void onKeyBack() override { leave(); }
//     };
//     scene->registerKeyback();
//     scene->setOnTouchBegan([](engine::Touch*, engine::Event*) { return true; });
//     scene->registerTouch(true);
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"
#include "game/libs/WPoolObject.h"
#include "game/libs/WTouchListeners.h"

namespace engine {
class Event;
class EventListener;
class Touch;
}  // namespace engine

class WScene : public engine::Node, public WPoolObject {
  public:
    // What the platform's accelerometer reports, in g, as a custom event of this name.
    struct Acceleration {
        double x = 0, y = 0, z = 0, timestamp = 0;
    };
    static constexpr const char* kAccelerationEvent = "accelerometer";

    using TouchBegan = std::function<bool(engine::Touch*, engine::Event*)>;
    using TouchEvent = std::function<void(engine::Touch*, engine::Event*)>;
    using TouchesEvent = std::function<void(const std::vector<engine::Touch*>&, engine::Event*)>;

    WScene();
    static WScene* create();
    bool init() override { return Node::init(); }
    void onEnter() override;
    void onExit() override;

    virtual void onAcceleration(const Acceleration& acceleration);
    virtual void onKeyBack();
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

    void setOnTouchBegan(TouchBegan callback) { _onTouchBegan = std::move(callback); }
    void setOnTouchMoved(TouchEvent callback) { _onTouchMoved = std::move(callback); }
    void setOnTouchEnded(TouchEvent callback) { _onTouchEnded = std::move(callback); }
    void setOnTouchesBegan(TouchesEvent callback) { _onTouchesBegan = std::move(callback); }
    void setOnTouchesMoved(TouchesEvent callback) { _onTouchesMoved = std::move(callback); }
    void setOnTouchesEnded(TouchesEvent callback) { _onTouchesEnded = std::move(callback); }

    void playEffect(const std::string& name);
    void playBackground(const std::string& name);
    void clearObject();

    void registerTouch(bool swallow);
    void registerMultiTouch();
    void unregisterTouch();
    bool isRegisteredTouch() const;
    void registerKeyback();
    void registerAcceleration();

    const engine::Size& getSize() const { return _size; }

  private:
    void _dropListener(engine::RefPtr<engine::EventListener>& listener);

    engine::Size _size;
    WTouchListeners _touch;
    engine::RefPtr<engine::EventListener> _keyboardListener;
    engine::RefPtr<engine::EventListener> _accelerationListener;
    TouchBegan _onTouchBegan;
    TouchEvent _onTouchMoved;
    TouchEvent _onTouchEnded;
    TouchesEvent _onTouchesBegan;
    TouchesEvent _onTouchesMoved;
    TouchesEvent _onTouchesEnded;
};
