// Touch: one finger (or the mouse, as touch 0) from down to up, in design points.
//
//     listener->onTouchMoved = [](engine::Touch* touch, engine::Event*) {
//         engine::Vec2 moved = touch->getLocation() - touch->getStartLocation();
//     };
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);
    bool init() { return true; }

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    void moveTo(const Vec2& location);

  private:
    int _id = 0;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

}  // namespace engine
