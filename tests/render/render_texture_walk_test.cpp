// The rasteriser steps texture positions in fixed point along a row, and paints a quad's two
// triangles in one pass. Neither may move a pixel by more than one texel from the exact nearest
// texel, nor change which pixels are drawn or the order their blends happen in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/render/SoftwareRasterizer.h"

namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::RasterVertex;

constexpr int kSize = 256;
const Color4B kWhite(255, 255, 255, 255);

struct Surface {
    explicit Surface(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888)) {}
    ~Surface() { SDL_FreeSurface(surface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    std::uint8_t* at(int x, int y) const {
        return static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }
    void fill(Color4B c) const {
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                std::memcpy(at(x, y), &c.r, 4);
            }
        }
    }
    SDL_Surface* surface;
};

// A picture whose every texel names itself: red is its column, green its row.
void nameTexels(const Surface& texture) {
    for (int y = 0; y < texture.surface->h; ++y) {
        for (int x = 0; x < texture.surface->w; ++x) {
            Color4B c(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77, 255);
            std::memcpy(texture.at(x, y), &c.r, 4);
        }
    }
}

// A quad turned by `degrees` and sized `w` × `h` about (cx, cy): corners bottom left, bottom
// right, top left, top right, split the way sprites split it.
struct Quad {
    float cx, cy, w, h, degrees;

    RasterVertex corner(float s, float t) const {
        float turn = degrees * 3.14159265f / 180;
        float dx = (s - 0.5f) * w, dy = (t - 0.5f) * h;
        return RasterVertex{cx + dx * std::cos(turn) - dy * std::sin(turn),
                            cy + dx * std::sin(turn) + dy * std::cos(turn), s, t, kWhite};
    }
    // The exact texture position of a point: the turn undone.
    void textureAt(float x, float y, float& s, float& t) const {
        float turn = degrees * 3.14159265f / 180;
        float dx = x - cx, dy = y - cy;
        s = (dx * std::cos(turn) + dy * std::sin(turn)) / w + 0.5f;
        t = (-dx * std::sin(turn) + dy * std::cos(turn)) / h + 0.5f;
    }
};

TEST(TextureWalkTest, EveryPixelIsWithinOneTexelOfTheExactChoice) {
    struct Case {
        Quad quad;
        int texW, texH;
    } cases[] = {
        {{128, 128, 160, 96, 0}, 16, 16},    // upright, texels 10 × 6 pixels
        {{128, 128, 200, 150, 33}, 16, 16},  // turned and enlarged
        {{128, 128, 250, 30, -4}, 64, 8},    // long rows: any drift in the step adds up
        {{100, 140, 12, 20, 200}, 16, 16},   // shrunk: several texels per pixel
    };
    for (const Case& c : cases) {
        Surface texture(c.texW, c.texH), target(kSize, kSize);
        nameTexels(texture);
        target.fill(Color4B(0, 0, 0, 255));
        const Quad& q = c.quad;
        RasterVertex bl = q.corner(0, 0), br = q.corner(1, 0), tl = q.corner(0, 1),
                     tr = q.corner(1, 1);
        const RasterVertex first[3] = {bl, br, tl}, second[3] = {tl, br, tr};
        engine::SoftwareRasterizer(target.surface)
            .fillPair(first, second, texture.surface, BlendMode::Normal, {0, 0, kSize, kSize});

        int drawn = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                float s, t;
                q.textureAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, s, t);
                float margin = 0.02f;  // pixel centres this near an edge may go either way
                bool inside = s > margin && s < 1 - margin && t > margin && t < 1 - margin;
                bool outside = s < -margin || s > 1 + margin || t < -margin || t > 1 + margin;
                const std::uint8_t* p = target.at(x, y);
                if (outside) {
                    EXPECT_NE(p[2], 77) << "drawn outside at " << x << ", " << y;
                }
                if (!inside) {
                    continue;
                }
                ASSERT_EQ(p[2], 77) << "missed at " << x << ", " << y;
                ++drawn;
                int tx = static_cast<int>(std::floor(s * static_cast<float>(c.texW)));
                int ty = static_cast<int>(std::floor(t * static_cast<float>(c.texH)));
                EXPECT_LE(std::abs(p[0] - tx), 1) << "column at " << x << ", " << y;
                EXPECT_LE(std::abs(p[1] - ty), 1) << "row at " << x << ", " << y;
            }
        }
        EXPECT_GT(drawn, 0);
    }
}

// Two overlapping, faded triangles: painted as a pair, each pixel must blend first one, then
// the other, exactly as two separate fills leave it.
TEST(TextureWalkTest, APairDrawsAsTwoFillsWould) {
    struct Case {
        const char* name;
        Color4B firstColor, secondColor;
        bool textured;
    } cases[] = {
        {"same fade", Color4B(255, 255, 255, 120), Color4B(255, 255, 255, 120), true},
        {"different tints", Color4B(255, 40, 40, 200), Color4B(40, 255, 40, 90), false},
    };
    for (const Case& c : cases) {
        Surface texture(16, 16), paired(64, 64), separate(64, 64);
        nameTexels(texture);
        const SDL_Surface* picture = c.textured ? texture.surface : nullptr;
        RasterVertex first[3] = {
            {5, 5, 0, 0, c.firstColor}, {50, 12, 1, 0, c.firstColor}, {20, 58, 0, 1, c.firstColor}};
        RasterVertex second[3] = {{10, 30, 0, 0, c.secondColor},
                                  {60, 20, 1, 0.5f, c.secondColor},
                                  {40, 62, 0.3f, 1, c.secondColor}};
        const engine::PixelRect clip{0, 0, 64, 64};
        paired.fill(Color4B(0, 0, 90, 255));
        separate.fill(Color4B(0, 0, 90, 255));
        engine::SoftwareRasterizer(paired.surface)
            .fillPair(first, second, picture, BlendMode::Normal, clip);
        engine::SoftwareRasterizer raster(separate.surface);
        raster.fill(first[0], first[1], first[2], picture, BlendMode::Normal, clip);
        raster.fill(second[0], second[1], second[2], picture, BlendMode::Normal, clip);
        EXPECT_EQ(std::memcmp(paired.surface->pixels, separate.surface->pixels,
                              static_cast<std::size_t>(64 * paired.surface->pitch)),
                  0)
            << c.name;
    }
}

}  // namespace
