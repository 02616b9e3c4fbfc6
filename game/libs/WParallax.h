// WParallax: a background strip that scrolls by itself. Its pictures move by the speed every
// frame along one direction (0 up, 1 down, 2 left, 3 right); a picture that has left the
// node's area is placed behind the last one, so the strip repeats without end.
//
//     auto* clouds = WParallax::create();
//     clouds->setContentSize(engine::Size(480, 853));
//     clouds->addBackground(engine::Sprite::create("bg/cloud.png"));
//     clouds->addBackground(engine::Sprite::create("bg/cloud.png"));
//     clouds->setSpeed(0.5f);
//     clouds->setDirection(WParallax::kLeft);
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class WParallax : public engine::Node {
  public:
    enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

    static WParallax* create();
    bool init() override;

    // Placed next to the pictures already there, in the direction the strip comes from.
    void addBackground(engine::Sprite* sprite);
    void setSpeed(float pointsPerFrame) { _speed = pointsPerFrame; }
    float getSpeed() const { return _speed; }
    // Starts the distance moved again.
    void setDirection(int direction);
    int getDirection() const { return _direction; }
    float getDistance() const { return _distance; }

    void update(float dt) override;

  private:
    // The strip moves along x (horizontal directions) or y, towards + or - along it.
    bool _horizontal() const { return _direction >= kLeft; }
    float _sign() const { return _direction == kUp || _direction == kRight ? 1.0f : -1.0f; }
    engine::Vec2 _along(float distance) const;
    void _wrap(engine::Sprite* sprite);

    std::vector<engine::RefPtr<engine::Sprite>> _backgrounds;
    float _speed = 0;
    int _direction = kLeft;
    float _distance = 0;
};
