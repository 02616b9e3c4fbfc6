/*
 * Renders the running scene off screen and hands its pixels to a test. Pictures are painted pixel
 * by pixel into PNG files in a per-test folder, loaded through the texture cache, and drawn by the
 * renderer that SetUp installs. Reading a design point draws a new frame first, while reading an
 * output pixel takes the last one drawn.
 */
#include "tests/support/OffscreenTest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>

#include "engine/render/FontCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace tessaro::testing {

void OffscreenTest::SetUp() {
    EngineTest::SetUp();
    // The process id keeps parallel test programs apart, and the counter keeps tests within one
    // program apart.
    static int serial = 0;
    _folder = std::filesystem::temp_directory_path() /
              ("tessaro-render-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(_folder);
    director().setRenderer(std::make_unique<engine::OffscreenRenderer>());
}

void OffscreenTest::TearDown() {
    EngineTest::TearDown();
    director().setRenderer(nullptr);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FontCache::getInstance()->purge();
    // With an error code, remove_all reports a failed deletion instead of throwing, so leftovers
    // don't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::string OffscreenTest::writePicture(const std::string& name, int width, int height,
                                        const PixelFunction& pixels) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width * 4.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = pixels(x, y);
            std::uint8_t* p = row + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    std::string path = (_folder / name).string();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // EXPECT rather than ASSERT, which can't be used in a function returning a value; the surface
    // is also freed after a failure.
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return path;
}

std::string OffscreenTest::writeText(const std::string& name, const std::string& text) {
    std::string path = (_folder / name).string();
    // Any subfolder in the name must exist already, as only writePicture makes parents.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

engine::SpriteFrame* OffscreenTest::solidFrame(const std::string& name, engine::Color4B color) {
    std::string path = writePicture(name, 8, 8, [=](int, int) { return color; });
    auto* texture = engine::TextureCache::getInstance()->addImage(path);
    return engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 8, 8));
}

engine::OffscreenRenderer& OffscreenTest::renderer() {
    return static_cast<engine::OffscreenRenderer&>(*director().getRenderer());
}

void OffscreenTest::draw() {
    // Each draw also advances time by one frame step, so two pixel() calls on a moving scene read
    // different moments. To compare points of one frame, call draw() once and then outputPixel().
    director().markDirty();
    frames(1);
}

engine::Color4B OffscreenTest::pixel(float designX, float designY) {
    draw();
    engine::Vec2 p = director().convertToUI(engine::Vec2(designX, designY));
    return outputPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

engine::Color4B OffscreenTest::outputPixel(int x, int y) {
    return renderer().pixelAt(x, y);
}

bool nearColor(const engine::Color4B& a, const engine::Color4B& b, int tolerance) {
    // Differences are taken as int, so they can go below zero without wrapping. The limit is
    // inclusive: at tolerance 3, 191 matches 194 but not 195.
    auto close = [tolerance](int p, int q) { return std::abs(p - q) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace tessaro::testing

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it must stay in Color4B's namespace.
void PrintTo(const Color4B& color, std::ostream* out) {
    *out << "(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", "
         << int(color.a) << ")";
}
}  // namespace engine
