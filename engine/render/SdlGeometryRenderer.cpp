/*
 * Collects triangles into one pending batch and hands it to SDL when the state it depends on is
 * about to change. Draw calls convert design points to output pixels and append to the batch; a
 * different texture or blend mode, a clip change or the end of the frame flushes it. The batch
 * keeps only a raw pointer to its texture, so that texture must outlive the flush.
 */
#include "engine/render/SdlGeometryRenderer.h"

#include <SDL.h>

#include "engine/scene/Texture2D.h"

namespace engine {
namespace {

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlGeometryRenderer::SdlGeometryRenderer() = default;

SdlGeometryRenderer::~SdlGeometryRenderer() {
    detach();
}

void SdlGeometryRenderer::attach(SDL_Renderer* renderer) {
    // A shared_ptr built from a null pointer with a deleter still runs the deleter, hence the
    // check inside it.
    _renderer = std::shared_ptr<SDL_Renderer>(renderer, [](SDL_Renderer* r) {
        if (r) {
            SDL_DestroyRenderer(r);
        }
    });
}

void SdlGeometryRenderer::detach() {
    // Drops only this object's share: a copy taken through sdlRenderer() keeps the SDL renderer
    // alive until it goes too.
    _renderer.reset();
}

void SdlGeometryRenderer::beginFrame() {
    _triangles = 0;
    _batchVertices.clear();
    _batchIndices.clear();
    _mapping.beginFrame();
    if (!_renderer) {
        return;
    }
    SDL_RenderSetClipRect(_renderer.get(), nullptr);
    SDL_SetRenderDrawColor(_renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(_renderer.get());
    applyClip();
}

void SdlGeometryRenderer::applyClip() {
    // An empty clip draws nothing (drawTriangles skips it); SDL would read it as no clip.
    const PixelRect& c = _mapping.clip();
    if (_renderer && !c.isEmpty()) {
        SDL_Rect rect{c.x, c.y, c.w, c.h};
        SDL_RenderSetClipRect(_renderer.get(), &rect);
    }
}

void SdlGeometryRenderer::pushClip(const Rect& designRect) {
    // Triangles already queued belong to the old clip, and SDL applies the clip current at the
    // draw call, so they go out before it changes.
    flush();
    _mapping.pushClip(designRect);
    applyClip();
}

void SdlGeometryRenderer::popClip() {
    flush();
    _mapping.popClip();
    applyClip();
}

bool SdlGeometryRenderer::isClippedAway() const {
    return _mapping.isClippedAway();
}

void SdlGeometryRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                        std::size_t vertexCount, const int* indices,
                                        std::size_t indexCount, BlendMode blend) {
    if (!_renderer || indexCount == 0 || isClippedAway()) {
        return;
    }
    if (texture != _batchTexture || blend != _batchBlend) {
        flush();
        _batchTexture = texture;
        _batchBlend = blend;
    }
    // Each call's indices count from its own first vertex. With 4 vertices already queued, indices
    // 0, 1, 2 become 4, 5, 6.
    int base = static_cast<int>(_batchVertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = _mapping.pixelX(v.x);
        out.position.y = _mapping.pixelY(v.y);
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.u;
        out.tex_coord.y = v.v;
        _batchVertices.push_back(out);
    }
    for (std::size_t i = 0; i < indexCount; ++i) {
        _batchIndices.push_back(base + indices[i]);
    }
    // Counted when queued, so a batch that flush() later drops is still included.
    _triangles += indexCount / 3;
}

void SdlGeometryRenderer::flush() {
    if (_batchIndices.empty() || !_renderer) {
        _batchVertices.clear();
        _batchIndices.clear();
        return;
    }
    SDL_Texture* texture = _batchTexture ? _batchTexture->textureFor(_renderer) : nullptr;
    // Without an uploaded texture the batch is dropped, as drawing it would give plain coloured
    // triangles.
    if (_batchTexture && !texture) {
        _batchVertices.clear();
        _batchIndices.clear();
        return;
    }
    if (texture) {
        // Uploaded, the pixels are the GPU's: a texture that can make them again lets its own go
        // (a lost device uploads again from the source).
        _batchTexture->releasePixels();
        SDL_SetTextureBlendMode(texture, toSdl(_batchBlend));
    } else {
        // Without a texture, SDL_RenderGeometry blends by the renderer's draw blend mode.
        SDL_SetRenderDrawBlendMode(_renderer.get(), toSdl(_batchBlend));
    }
    SDL_RenderGeometry(_renderer.get(), texture, _batchVertices.data(),
                       static_cast<int>(_batchVertices.size()), _batchIndices.data(),
                       static_cast<int>(_batchIndices.size()));
    _batchVertices.clear();
    _batchIndices.clear();
}

void SdlGeometryRenderer::endFrame() {
    flush();
    // Cleared only after the flush that reads it, so no texture pointer is carried into the next
    // frame.
    _batchTexture = nullptr;
    finishFrame();
}

}  // namespace engine
