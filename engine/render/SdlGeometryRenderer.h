// SdlGeometryRenderer: drawing through an SDL_Renderer (the window back end). It maps
// design points through the Director's show-all viewport into the output's pixels, batches
// consecutive triangles of one texture and blend mode into one SDL_RenderGeometry call, and
// keeps the clip stack as intersected pixel rectangles (always inside the letterbox).
//
//     class MyBackend : public engine::SdlGeometryRenderer { ... attach(sdlRenderer) ... };
#pragma once

#include <memory>
#include <vector>

#include "engine/render/OutputMapping.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class SdlGeometryRenderer : public Renderer {
  public:
    ~SdlGeometryRenderer() override;

    void beginFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const int* indices, std::size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    bool isClippedAway() const override;
    void endFrame() override;

    const std::shared_ptr<SDL_Renderer>& sdlRenderer() const { return _renderer; }

  protected:
    SdlGeometryRenderer();
    // Takes ownership of `renderer` (destroyed with this object).
    void attach(SDL_Renderer* renderer);
    void detach();
    // Called by endFrame() once everything is drawn (present a window, keep a surface).
    virtual void finishFrame() = 0;

  private:
    void flush();
    void applyClip();

    std::shared_ptr<SDL_Renderer> _renderer;
    OutputMapping _mapping;
    // The pending batch.
    std::vector<SDL_Vertex> _batchVertices;
    std::vector<int> _batchIndices;
    const Texture2D* _batchTexture = nullptr;
    BlendMode _batchBlend = BlendMode::Normal;
};

}  // namespace engine
