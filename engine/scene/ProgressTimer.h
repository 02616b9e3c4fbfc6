// ProgressTimer: shows part of a sprite as progress. A bar grows from its midpoint along the
// axes its change rate allows (rate (1, 0) with midpoint (0, 0.5): left to right); a radial
// timer sweeps clockwise from twelve o'clock around its midpoint (counter-clockwise reversed).
//
//     auto* bar = engine::ProgressTimer::create(engine::Sprite::create("ingame/time_bar.png"));
//     bar->setType(engine::ProgressTimer::Type::Bar);
//     bar->setMidpoint(engine::Vec2(0, 0.5f));
//     bar->setBarChangeRate(engine::Vec2(1, 0));
//     bar->runAction(engine::ProgressTo::create(0.6f, 75));
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
  public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    bool init() override;
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type);
    Type getType() const { return _type; }
    // 0 to 100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    // Fractions of the sprite's size: where a bar starts from, or a radial timer turns around.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // How much each axis of a bar follows the percentage (0: always full, 1: grows with it).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return _reverse; }

    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void resetContent() override;

  private:
    // Local-space points of the shape shown; triangles fan out from the first one.
    std::vector<Vec2> barOutline() const;
    std::vector<Vec2> radialOutline() const;

    RefPtr<Sprite> _sprite;
    Type _type = Type::Radial;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverse = false;
};

}  // namespace engine
