// HeadlessRenderer: accepts every drawing call and draws nothing. Pictures are still decoded
// by their loaders, so sizes, frames and layout are exactly as with pixels.
//
//     director->setRenderer(std::make_unique<engine::HeadlessRenderer>());
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class HeadlessRenderer : public Renderer {
  public:
    void beginFrame() override { _triangles = 0; }
    void drawTriangles(const Texture2D*, const Vertex*, std::size_t, const int*,
                       std::size_t indexCount, BlendMode) override {
        _triangles += indexCount / 3;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

}  // namespace engine
