// DemoArt: the demo's pictures, painted in code (the game's own art is built elsewhere): glossy
// round pieces, a soft spark, a vertical gradient and a rounded panel.
//
//     engine::Texture2D* red = DemoArt::piece(engine::Color3B(230, 60, 70));
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Texture2D.h"

namespace tessaro::desktop {

class DemoArt {
  public:
    static engine::Texture2D* piece(const engine::Color3B& color, int size = 64);
    static engine::Texture2D* spark(int size = 24);
    static engine::Texture2D* gradient(const engine::Color3B& top, const engine::Color3B& bottom);
    static engine::Texture2D* panel(int size = 48, int radius = 14);
};

}  // namespace tessaro::desktop
