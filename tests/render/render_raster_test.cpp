// The rasteriser blends whole runs of pixels and single leftover pixels by different routes; a
// span of any width must come out the same in every column.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/SoftwareRasterizer.h"

namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::RasterVertex;

// Blue is 200 rather than 255, which leaves room to see both a darkening blend and an additive one
// that saturates.
constexpr Color4B kBackground(0, 0, 200, 255);

// Draws on a small surface of its own, with no scene or window. The surface is wider than the
// widest span and has rows on both sides of row 1, so spilled pixels can be seen.
class RasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 4, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(_surface, nullptr);
        clear();
    }
    void TearDown() override { SDL_FreeSurface(_surface); }

    void clear() {
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 4; ++y) {
                // Copies four bytes starting at r, which relies on the colour's channels lying
                // together in the byte order of the surface's pixels.
                std::memcpy(pixelAddress(x, y), &kBackground.r, 4);
            }
        }
    }
    // A flat quad over columns [0, width) of row 1.
    void fillRow(int width, Color4B color, BlendMode blend) {
        auto w = static_cast<float>(width);
        // From y 1 to 2 the quad covers the pixel centres of row 1 alone. Its two triangles share
        // the diagonal from a to c; a pixel drawn by both would blend twice and miss the expected
        // colour.
        RasterVertex a{0, 1, 0, 0, color}, b{w, 1, 1, 0, color}, c{w, 2, 1, 1, color},
            d{0, 2, 0, 1, color};
        engine::SoftwareRasterizer raster(_surface);
        raster.fill(a, b, c, nullptr, blend, {0, 0, 16, 4});
        raster.fill(a, c, d, nullptr, blend, {0, 0, 16, 4});
    }
    Color4B at(int x, int y) {
        Color4B c;
        std::memcpy(&c.r, pixelAddress(x, y), 4);
        return c;
    }

  private:
    std::uint8_t* pixelAddress(int x, int y) {
        return static_cast<std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    }
    SDL_Surface* _surface = nullptr;
};

TEST_F(RasterTest, EveryColumnOfASpanBlendsAlike) {
    // At alpha 128, normal blending keeps 127/255 of the blue: 200 becomes about 100. Additive
    // blending leaves the 200 and adds 128 of red.
    struct Case {
        BlendMode blend;
        Color4B color, expected;
    } cases[] = {
        {BlendMode::Normal, Color4B(255, 0, 0, 128), Color4B(128, 0, 100, 255)},
        {BlendMode::Normal, Color4B(255, 0, 0, 255), Color4B(255, 0, 0, 255)},
        {BlendMode::Normal, Color4B(255, 0, 0, 0), kBackground},
        {BlendMode::Additive, Color4B(255, 0, 0, 128), Color4B(128, 0, 200, 255)},
        {BlendMode::Additive, Color4B(0, 0, 255, 255), Color4B(0, 0, 255, 255)},  // saturates
    };
    for (const Case& c : cases) {
        // Widths 1 to 9 give spans shorter than, equal to and one longer than runs of two, four or
        // eight pixels.
        for (int width = 1; width <= 9; ++width) {
            clear();
            fillRow(width, c.color, c.blend);
            for (int x = 0; x < 16; ++x) {
                EXPECT_EQ(at(x, 1), x < width ? c.expected : kBackground)
                    << "width " << width << ", column " << x;
            }
            EXPECT_EQ(at(0, 0), kBackground);
            EXPECT_EQ(at(0, 2), kBackground);
        }
    }
}

}  // namespace
