// Drawing cost: 2,000 sprites of 10 textures, turned, scaled and faded, drawn offscreen at the
// design resolution. The argument is the pictures' side in pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

engine::Texture2D* picture(int side, int index) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int i = 0; i < side * side; ++i) {
        pixels[i] = 0xff000000u | static_cast<std::uint32_t>(index * 0x151515 + i);
    }
    return engine::Texture2D::createWithSurface(surface, "bench");
}

// The Director draws offscreen at the design size; the random stream starts afresh.
void drawOffscreen() {
    auto* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(480, 853);
    director->setDesignResolutionSize(480, 853, engine::ResolutionPolicy::ShowAll);
    director->setRenderer(std::make_unique<engine::OffscreenRenderer>());
    engine::setRandomSeed(7);
}

// Draws `scene` once per iteration, then lets the renderer go.
void drawFrames(benchmark::State& state, engine::RefPtr<engine::Scene> scene) {
    auto* director = engine::Director::getInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::Renderer& renderer = *director->getRenderer();
    for (auto _ : state) {
        renderer.beginFrame();
        scene->visit(renderer, engine::AffineTransform::identity(), 0);
        renderer.endFrame();
    }
    state.counters["triangles"] = static_cast<double>(renderer.getTriangleCount());
    scene.reset();
    director->setRenderer(nullptr);
}

// 2,000 sprites of ten `side`-pixel pictures, scaled and faded, turned at random when `turned`.
engine::RefPtr<engine::Scene> spriteScene(int side, bool turned) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    std::vector<engine::RefPtr<engine::Texture2D>> textures;
    for (int t = 0; t < 10; ++t) {
        textures.emplace_back(picture(side, t));
    }
    for (int i = 0; i < 2000; ++i) {
        auto* sprite =
            engine::Sprite::createWithTexture(textures[static_cast<std::size_t>(i % 10)].get());
        sprite->setPosition(engine::randomFloat(0, 480), engine::randomFloat(0, 853));
        if (turned) {
            sprite->setRotation(engine::randomFloat(0, 360));
        }
        sprite->setScale(engine::randomFloat(0.5f, 1.5f));
        sprite->setOpacity(static_cast<std::uint8_t>(engine::random(64, 255)));
        scene->addChild(sprite);
    }
    return scene;
}

void BM_DrawSprites(benchmark::State& state) {
    drawOffscreen();
    drawFrames(state, spriteScene(static_cast<int>(state.range(0)), true));
}
BENCHMARK(BM_DrawSprites)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// Upright, as board pieces, buttons and labels mostly stand: each row of a sprite reads one row
// of its picture.
void BM_DrawUprightSprites(benchmark::State& state) {
    drawOffscreen();
    drawFrames(state, spriteScene(static_cast<int>(state.range(0)), false));
}
BENCHMARK(BM_DrawUprightSprites)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// The same scene cut from one large sheet, as the game's animations and effects are: each
// sprite a 40 × 40 region somewhere in a 1024 × 1024 picture (4 MiB, beyond a core's cache),
// so turned walks read texture rows that are cold.
void BM_DrawSheetSprites(benchmark::State& state) {
    drawOffscreen();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<engine::Texture2D> sheet(picture(1024, 3));
    for (int i = 0; i < 2000; ++i) {
        float x = static_cast<float>(engine::random(0, 1024 - 40));
        float y = static_cast<float>(engine::random(0, 1024 - 40));
        auto* sprite = engine::Sprite::createWithTexture(sheet.get(), engine::Rect(x, y, 40, 40));
        sprite->setPosition(engine::randomFloat(0, 480), engine::randomFloat(0, 853));
        sprite->setRotation(engine::randomFloat(0, 360));
        sprite->setScale(engine::randomFloat(0.25f, 0.75f));
        sprite->setOpacity(static_cast<std::uint8_t>(engine::random(64, 255)));
        scene->addChild(sprite);
    }
    drawFrames(state, std::move(scene));
}
BENCHMARK(BM_DrawSheetSprites)->Unit(benchmark::kMillisecond);

}  // namespace
