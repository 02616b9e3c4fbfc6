// Events handed to listeners: touches, keys and custom events by name.
//
//     listener->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
//         if (key == engine::KeyCode::Back) { ... }
//     };
#pragma once

#include <string>
#include <vector>

namespace engine {

class Touch;

// One event object is passed from listener to listener, so a stop set by one handler is still
// there when the dispatcher checks after the call. The type tag tells a handler which subclass it
// may cast to.
class Event {
  public:
    enum class Type { Touch, Keyboard, Custom };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    // A listener may stop the event from reaching the listeners after it.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

  private:
    Type _type;
    bool _stopped = false;
};

class EventTouch : public Event {
  public:
    enum class Code { Began, Moved, Ended, Cancelled };
    EventTouch(Code code, std::vector<Touch*> touches)
        : Event(Type::Touch), _code(code), _touches(std::move(touches)) {}
    Code getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

  private:
    Code _code;
    // Plain pointers that own nothing: the dispatcher holds the touch during the dispatch, so a
    // handler that keeps one for later must retain it.
    std::vector<Touch*> _touches;
};

enum class KeyCode { None, Back, Menu, Enter, Space, Left, Right, Up, Down, F11, H, P, Other };

class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode key, bool pressed)
        : Event(Type::Keyboard), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

  private:
    KeyCode _key;
    // Matches the handler that is called: onKeyPressed for true, onKeyReleased for false.
    bool _pressed;
};

class EventCustom : public Event {
  public:
    EventCustom(std::string name, void* userData)
        : Event(Type::Custom), _name(std::move(name)), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }

  private:
    std::string _name;
    // Passed through untouched and not freed by the event; sender and listener must agree on the
    // type behind the name.
    void* _userData;
};

}  // namespace engine
