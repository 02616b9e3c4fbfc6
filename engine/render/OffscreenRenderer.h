// OffscreenRenderer: draws into a software surface the size of the Director's frame with our own
// rasteriser; needs no display. saveScreenshot() writes the last frame as PNG, and tests read
// pixels back.
//
//     director->setFrameSize(480, 853);
//     director->setRenderer(std::make_unique<engine::OffscreenRenderer>());
//     director->saveScreenshot("/tmp/home.png");
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/OutputMapping.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRasterizer.h"

struct SDL_Surface;

namespace engine {

class OffscreenRenderer : public Renderer {
  public:
    OffscreenRenderer();
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    void beginFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const int* indices, std::size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& designRect) override { _mapping.pushClip(designRect); }
    void popClip() override { _mapping.popClip(); }
    bool isClippedAway() const override { return _mapping.isClippedAway(); }
    void endFrame() override {}
    bool saveScreenshot(const std::string& path) override;

    // The pixel at output coordinates (origin top left); transparent black outside.
    Color4B pixelAt(int x, int y) const;
    int getWidth() const;
    int getHeight() const;

  private:
    void makeSurface(int width, int height);

    SDL_Surface* _surface = nullptr;
    OutputMapping _mapping;
    std::vector<RasterVertex> _corners;  // one batch's triangles, reused
};

}  // namespace engine
