/*
 * Computes the demo's textures pixel by pixel, so they need no image files. The public functions
 * hand paint a small function from a point in the unit square to a colour; paint runs it over a
 * new surface and makes a texture of the result. Round shapes come from the distance to a point,
 * with soft edges in the alpha channel.
 */
#include "app/desktop/DemoArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tessaro::desktop {
namespace {

using Painter = std::function<engine::Color4B(float x, float y)>;  // x, y in [0, 1], y down

// Gives null when SDL cannot make the surface, so callers have to allow for that.
engine::Texture2D* paint(int width, int height, const char* name, const Painter& painter) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, the row's length in bytes, which may be more than width * 4.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres: a width of 4 gives x = 0.125, 0.375, 0.625 and 0.875,
            // which keeps shapes symmetric.
            engine::Color4B c =
                painter((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    return engine::Texture2D::createWithSurface(surface, name);
}

// Clamping comes before the cast, so a highlight of 300 becomes 255 instead of wrapping round to
// 44.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

engine::Texture2D* DemoArt::piece(const engine::Color3B& color, int size) {
    return paint(size, size, "demo:piece", [color, size](float x, float y) {
        float dx = x - 0.5f, dy = y - 0.5f;
        // r is 0 in the middle, 1 where the circle touches the texture's sides and more in the
        // corners. (1 - r) * size / 2 is then the distance to the rim in pixels, which makes the
        // rim one pixel soft.
        float r = std::sqrt(dx * dx + dy * dy) * 2;
        // Anti-aliased rim, a darker lower half, and a highlight up and to the left.
        float edge = std::clamp((1 - r) * static_cast<float>(size) / 2, 0.0f, 1.0f);
        // Gives 0.925 in the middle, 0.85 at the top of the rim and 0.5 at the bottom.
        float shade = 0.75f + 0.35f * (0.5f - dy) - 0.25f * r * r;
        float hx = x - 0.36f, hy = y - 0.3f;
        float gloss = std::exp(-(hx * hx + hy * hy) * 60) * 0.9f;
        auto channel = [&](std::uint8_t c) {
            return byte(static_cast<float>(c) * shade + 255 * gloss);
        };
        return engine::Color4B(channel(color.r), channel(color.g), channel(color.b),
                               byte(255 * edge));
    });
}

engine::Texture2D* DemoArt::spark(int size) {
    return paint(size, size, "demo:spark", [](float x, float y) {
        float dx = x - 0.5f, dy = y - 0.5f;
        // Falls from 1 in the middle to about 0.001 at the middle of a side, which rounds to alpha
        // 0, so the square's edge does not show.
        float glow = std::exp(-(dx * dx + dy * dy) * 28);
        return engine::Color4B(255, 255, 255, byte(255 * glow));
    });
}

engine::Texture2D* DemoArt::gradient(const engine::Color3B& top, const engine::Color3B& bottom) {
    // The colour depends on y alone, so 4 pixels of width are enough.
    return paint(4, 256, "demo:gradient", [top, bottom](float, float y) {
        auto mix = [y](std::uint8_t a, std::uint8_t b) {
            return byte(static_cast<float>(a) +
                        (static_cast<float>(b) - static_cast<float>(a)) * y);
        };
        return engine::Color4B(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                               255);
    });
}

engine::Texture2D* DemoArt::panel(int size, int radius) {
    return paint(size, size, "demo:panel", [size, radius](float x, float y) {
        float px = x * static_cast<float>(size), py = y * static_cast<float>(size);
        auto fr = static_cast<float>(radius);
        // cx, cy is the nearest point of the inner rectangle, which is what rounds the corners.
        // With size 64 and radius 12, pixel point (2, 30) has its nearest point at (12, 30), so d
        // = 10, and both inside and border are 1. The radius must not exceed half the size, or the
        // clamp bounds would cross.
        float cx = std::clamp(px, fr, static_cast<float>(size) - fr);
        float cy = std::clamp(py, fr, static_cast<float>(size) - fr);
        float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        float inside = std::clamp(fr - d, 0.0f, 1.0f);
        float border = std::clamp(d - (fr - 3), 0.0f, 1.0f);
        std::uint8_t shade = byte(40 + 25 * (1 - y));
        return engine::Color4B(byte(shade + 180 * border), byte(shade + 150 * border),
                               byte(shade * 2 + 60 * border), byte(220 * inside));
    });
}

}  // namespace tessaro::desktop
