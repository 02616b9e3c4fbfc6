// RippleSprite: a picture that ripples like water where it is touched. It is drawn as a grid of
// triangles whose texture coordinates are pushed outwards by expanding rings that fade as they
// spread.
//
//     auto* pond = RippleSprite::create("bg/pond.png");
//     layer->addChild(pond);
//     pond->addRipple(engine::Vec2(120, 80));   // or let the player touch it
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Sprite.h"

class RippleSprite : public engine::Sprite {
  public:
    static constexpr int kGridSize = 24;         // cells along each side
    static constexpr float kRingSpeed = 160.0f;  // points per second
    static constexpr float kRingWidth = 28.0f;   // points
    static constexpr float kAmplitude = 7.0f;    // points of picture pushed aside
    static constexpr float kLifetime = 1.5f;     // seconds

    static RippleSprite* create(const std::string& imageName);
    bool init() override;

    // A ring starting at a point of the node's own space.
    void addRipple(const engine::Vec2& localPoint);
    std::size_t getRippleCount() const { return _ripples.size(); }
    // How far the ripples push the picture at a point of the node's own space.
    engine::Vec2 displacementAt(const engine::Vec2& localPoint) const;

    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& worldTransform) override;

  private:
    struct Ripple {
        engine::Vec2 centre;
        float age = 0;
    };
    void _registerTouch();

    std::vector<Ripple> _ripples;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    std::vector<engine::Vertex> _vertices;
    std::vector<int> _indices;
};
