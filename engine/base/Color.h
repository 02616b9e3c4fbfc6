// Colours: Color3B for node tints, Color4B for pixels with alpha, Color4F for blending maths.
//
//     node->setColor(engine::Color3B(255, 128, 0));
//     layer->setColor(engine::Color3B::black());
#pragma once

#include <cstdint>

namespace engine {

// Plain colour values that start as white, fully opaque where they have an alpha. The byte types
// hold channels from 0 to 255 and the float type uses 1 for full strength. A Color3B becomes a
// Color4B by adding an alpha; nothing here converts between bytes and floats.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    // Color4B(Color3B::black(), 128) is black at about half opacity.
    constexpr Color4B(const Color3B& c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// The constructor does not clamp, so a blending result may lie outside 0 to 1. Equality is exact,
// so two results that differ only by rounding compare unequal.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

}  // namespace engine
