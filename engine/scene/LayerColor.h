// LayerColor: a flat rectangle of one colour, by default as large as the design resolution.
// Screens use it as a dimming veil or a fade curtain.
//
//     auto* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160));
//     scene->addChild(veil, 100);
//     veil->runAction(engine::FadeOut::create(0.4f));
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class LayerColor : public Node {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendMode(BlendMode mode);
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

  private:
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
