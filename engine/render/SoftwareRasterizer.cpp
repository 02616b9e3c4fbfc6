#include "engine/render/SoftwareRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Pixels are R, G, B, A bytes in memory: one little-endian word each.
constexpr std::uint32_t kRedBlue = 0x00ff00ffu;
// Beyond any surface we draw into, yet far inside the int range.
constexpr float kFarColumn = 1 << 24;

// x / 255 rounded, for x in [0, 255 · 255].
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// div255 on two 16-bit lanes of one word at once (bits 0–15 and 16–31), each in [0, 255 · 255];
// the lanes never carry into each other, so the results are exactly div255's.
inline std::uint32_t div255Pair(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

struct Edge {
    float a, b, c;   // a·x + b·y + c ≥ 0 inside
    bool inclusive;  // whether a centre exactly on the edge is drawn
};

Edge edgeOf(const RasterVertex& p, const RasterVertex& q) {
    Edge e{p.y - q.y, q.x - p.x, p.x * q.y - p.y * q.x, false};
    // Of the two triangles sharing this edge, exactly one sees it this way round.
    e.inclusive = e.a > 0 || (e.a == 0 && e.b > 0);
    return e;
}

// A value that changes linearly over the triangle: f(x, y) = f0 + dx·(x − x0) + dy·(y − y0).
struct Plane {
    float f0, dx, dy;
    float at(float x, float y) const { return f0 + dx * x + dy * y; }
};

Plane planeOf(float f0, float f1, float f2, const RasterVertex& p0, const RasterVertex& p1,
              const RasterVertex& p2, float det) {
    float dx = ((f1 - f0) * (p2.y - p0.y) - (f2 - f0) * (p1.y - p0.y)) / det;
    float dy = ((f2 - f0) * (p1.x - p0.x) - (f1 - f0) * (p2.x - p0.x)) / det;
    return {f0 - dx * p0.x - dy * p0.y, dx, dy};
}

// floor and ceil of a float well inside the int range, exact, without a library call: the
// truncation towards zero is corrected by one where it went the wrong way.
inline int floorToInt(float f) {
    int t = static_cast<int>(f);
    return t - static_cast<int>(f < static_cast<float>(t));
}
inline int ceilToInt(float f) {
    int t = static_cast<int>(f);
    return t + static_cast<int>(f > static_cast<float>(t));
}

// Narrows [x0, x1] (pixel columns) to the centres on the inside of `e` along row centre `cy`.
inline void clampSpan(const Edge& e, float cy, int& x0, int& x1) {
    float rest = e.b * cy + e.c;
    if (e.a == 0) {
        if (rest < 0 || (rest == 0 && !e.inclusive)) {
            x1 = x0 - 1;
        }
        return;
    }
    // The column whose centre lies on the edge; one far outside the row tells as much as any.
    float bound = std::clamp(-rest / e.a - 0.5f, -kFarColumn, kFarColumn);
    if (e.a > 0) {
        x0 = std::max(x0, e.inclusive ? ceilToInt(bound) : floorToInt(bound) + 1);
    } else {
        x1 = std::min(x1, e.inclusive ? floorToInt(bound) : ceilToInt(bound) - 1);
    }
}

// Everything a row of the triangle needs, worked out once per triangle.
struct Setup {
    Edge edges[3];
    Plane u, v;        // in texels
    Plane channel[4];  // r, g, b, a in [0, 255]
    Color4B flat;      // the colour when all corners share it
    int minX, maxX, minY, maxY;
};

// The pixel sources and colour treatments below are chosen once per triangle, so the inner loop
// of each combination is straight code with no per-pixel tests of what kind of triangle it is.
// Each steps its values along a row exactly as a per-pixel sum, so every choice draws the same
// pixels bit for bit.

// No picture: every texel is opaque white.
struct WhiteTexels {
    WhiteTexels(const Setup&, const SDL_Surface*) {}
    void startRow(float, float) {}
    std::uint32_t next() { return 0xffffffffu; }
};

// The nearest texel, walking the picture along the row.
class PictureTexels {
  public:
    PictureTexels(const Setup& setup, const SDL_Surface* texture)
        : _u(setup.u),
          _v(setup.v),
          _texels(static_cast<const std::uint32_t*>(texture->pixels)),
          _pitch(texture->pitch / 4),
          _lastX(texture->w - 1),
          _lastY(texture->h - 1) {}
    void startRow(float cx, float cy) {
        _tu = _u.at(cx, cy);
        _tv = _v.at(cx, cy);
    }
    std::uint32_t next() {
        int tx = std::clamp(static_cast<int>(_tu), 0, _lastX);
        int ty = std::clamp(static_cast<int>(_tv), 0, _lastY);
        _tu += _u.dx;
        _tv += _v.dx;
        return _texels[ty * _pitch + tx];
    }

  private:
    Plane _u, _v;
    const std::uint32_t* _texels;
    int _pitch, _lastX, _lastY;
    float _tu = 0, _tv = 0;
};

// Scales each channel of a texel by a colour (255 keeps it).
inline std::uint32_t modulate(std::uint32_t texel, std::uint32_t r, std::uint32_t g,
                              std::uint32_t b, std::uint32_t a) {
    return div255((texel & 0xff) * r) | div255(((texel >> 8) & 0xff) * g) << 8 |
           div255(((texel >> 16) & 0xff) * b) << 16 | div255((texel >> 24) * a) << 24;
}

// White at full opacity leaves texels as they are (div255(t · 255) is t).
struct NoTint {
    explicit NoTint(const Setup&) {}
    void startRow(float, float) {}
    std::uint32_t apply(std::uint32_t texel) { return texel; }
};

// A faded white sprite, the commonest case: only alpha changes.
class FadeTint {
  public:
    explicit FadeTint(const Setup& setup) : _alpha(setup.flat.a) {}
    void startRow(float, float) {}
    std::uint32_t apply(std::uint32_t texel) {
        return (texel & 0x00ffffffu) | div255((texel >> 24) * _alpha) << 24;
    }

  private:
    std::uint32_t _alpha;
};

// One colour over the whole triangle.
class FlatTint {
  public:
    explicit FlatTint(const Setup& setup)
        : _r(setup.flat.r), _g(setup.flat.g), _b(setup.flat.b), _a(setup.flat.a) {}
    void startRow(float, float) {}
    std::uint32_t apply(std::uint32_t texel) { return modulate(texel, _r, _g, _b, _a); }

  private:
    std::uint32_t _r, _g, _b, _a;
};

// Corners of different colours: each channel walks its plane along the row.
class GradientTint {
  public:
    explicit GradientTint(const Setup& setup) : _planes(setup.channel) {}
    void startRow(float cx, float cy) {
        for (int k = 0; k < 4; ++k) {
            _value[k] = _planes[k].at(cx, cy);
        }
    }
    std::uint32_t apply(std::uint32_t texel) {
        std::uint32_t tinted = modulate(
            texel, static_cast<std::uint32_t>(_value[0]), static_cast<std::uint32_t>(_value[1]),
            static_cast<std::uint32_t>(_value[2]), static_cast<std::uint32_t>(_value[3]));
        for (int k = 0; k < 4; ++k) {
            _value[k] += _planes[k].dx;
        }
        return tinted;
    }

  private:
    const Plane* _planes;
    float _value[4] = {};
};

#if defined(__SSE2__)
// Four pixels at a time: each channel widened to 16 bits, two pixels per register. The sums are
// the ones the single-pixel blends below make, rounded by the same div255, so both agree exactly.
struct FourPixels {
    __m128i low, high;  // pixels 0–1 and 2–3, channels r, g, b, a as 16-bit lanes

    static FourPixels load(const std::uint32_t* p) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return {_mm_unpacklo_epi8(bytes, _mm_setzero_si128()),
                _mm_unpackhi_epi8(bytes, _mm_setzero_si128())};
    }
};

inline __m128i div255Lanes(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i spreadAlpha(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xff), 0xff);
}

// The source's colour weighted by its own alpha, with its alpha lane cleared.
inline __m128i weighted(__m128i src, __m128i alpha) {
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    return _mm_mullo_epi16(_mm_and_si128(src, colourLanes), alpha);
}

inline __m128i overLanes(__m128i src, __m128i dst) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i alpha = spreadAlpha(src);
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i mixed = div255Lanes(_mm_add_epi16(weighted(src, alpha), _mm_mullo_epi16(dst, keep)));
    return _mm_add_epi16(mixed, _mm_and_si128(alpha, alphaLanes));
}

inline __m128i addedLanes(__m128i src) {
    return div255Lanes(weighted(src, spreadAlpha(src)));
}
#endif

// Straight-alpha "over": the source covers the destination by its alpha. An opaque source
// (keep 0) replaces and a clear one (keep 255) leaves the destination as it was.
struct OverBlend {
    static std::uint32_t mix(std::uint32_t src, std::uint32_t dst) {
        std::uint32_t sa = src >> 24;
        std::uint32_t keep = 255 - sa;
        std::uint32_t redBlue = div255Pair((src & kRedBlue) * sa + (dst & kRedBlue) * keep);
        // Green shares a word with the destination's alpha, which only fades by `keep`.
        std::uint32_t greenAlpha =
            div255Pair(((src >> 8) & 0xff) * sa + ((dst >> 8) & kRedBlue) * keep);
        return redBlue | ((greenAlpha << 8) + (sa << 24));
    }
#if defined(__SSE2__)
    static void mixFour(const std::uint32_t* src, std::uint32_t* dst) {
        FourPixels s = FourPixels::load(src), d = FourPixels::load(dst);
        __m128i out = _mm_packus_epi16(overLanes(s.low, d.low), overLanes(s.high, d.high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
    }
#endif
};

// Additive: the source, weighted by its alpha, brightens the destination up to white.
struct AddBlend {
    static std::uint32_t mix(std::uint32_t src, std::uint32_t dst) {
        std::uint32_t sa = src >> 24;
        std::uint32_t mixed = dst & 0xff000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            std::uint32_t sum = ((dst >> shift) & 0xff) + div255(((src >> shift) & 0xff) * sa);
            mixed |= std::min<std::uint32_t>(255, sum) << shift;
        }
        return mixed;
    }
#if defined(__SSE2__)
    static void mixFour(const std::uint32_t* src, std::uint32_t* dst) {
        FourPixels s = FourPixels::load(src);
        __m128i light = _mm_packus_epi16(addedLanes(s.low), addedLanes(s.high));
        __m128i* out = reinterpret_cast<__m128i*>(dst);
        _mm_storeu_si128(out, _mm_adds_epu8(_mm_loadu_si128(out), light));
    }
#endif
};

template <class Texels, class Tint, class Blend>
void paint(SDL_Surface* target, const Setup& setup, const SDL_Surface* texture) {
    Texels texels(setup, texture);
    Tint tint(setup);
    for (int y = setup.minY; y <= setup.maxY; ++y) {
        float cy = static_cast<float>(y) + 0.5f;
        int x0 = setup.minX, x1 = setup.maxX;
        for (const Edge& e : setup.edges) {
            clampSpan(e, cy, x0, x1);
        }
        if (x0 > x1) {
            continue;
        }
        float cx = static_cast<float>(x0) + 0.5f;
        texels.startRow(cx, cy);
        tint.startRow(cx, cy);
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     y * target->pitch);
        int x = x0;
#if defined(__SSE2__)
        for (; x + 3 <= x1; x += 4) {
            std::uint32_t src[4];
            for (std::uint32_t& pixel : src) {
                pixel = tint.apply(texels.next());
            }
            Blend::mixFour(src, row + x);
        }
#endif
        for (; x <= x1; ++x) {
            row[x] = Blend::mix(tint.apply(texels.next()), row[x]);
        }
    }
}

template <class Texels, class Tint>
void paintBlended(SDL_Surface* target, const Setup& setup, const SDL_Surface* texture,
                  BlendMode blend) {
    if (blend == BlendMode::Additive) {
        paint<Texels, Tint, AddBlend>(target, setup, texture);
    } else {
        paint<Texels, Tint, OverBlend>(target, setup, texture);
    }
}

template <class Texels>
void paintTinted(SDL_Surface* target, const Setup& setup, const SDL_Surface* texture,
                 BlendMode blend, bool flatColor) {
    const Color4B& c = setup.flat;
    if (!flatColor) {
        paintBlended<Texels, GradientTint>(target, setup, texture, blend);
    } else if (c.r != 255 || c.g != 255 || c.b != 255) {
        paintBlended<Texels, FlatTint>(target, setup, texture, blend);
    } else if (c.a != 255) {
        paintBlended<Texels, FadeTint>(target, setup, texture, blend);
    } else {
        paintBlended<Texels, NoTint>(target, setup, texture, blend);
    }
}

}  // namespace

void SoftwareRasterizer::fill(const RasterVertex& a, const RasterVertex& b0, const RasterVertex& c0,
                              const SDL_Surface* texture, BlendMode blend, const PixelRect& clip) {
    float det = (b0.x - a.x) * (c0.y - a.y) - (c0.x - a.x) * (b0.y - a.y);
    if (det == 0 || clip.isEmpty()) {
        return;
    }
    // Edges are inside-positive for one winding; the other is turned round.
    const RasterVertex& b = det > 0 ? b0 : c0;
    const RasterVertex& c = det > 0 ? c0 : b0;
    det = std::fabs(det);
    Setup s{{edgeOf(a, b), edgeOf(b, c), edgeOf(c, a)}, {}, {}, {}, a.color, 0, 0, 0, 0};

    s.minX = std::max(clip.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    s.maxX = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    s.minY = std::max(clip.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    s.maxY = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    s.minX = std::max(s.minX, 0);
    s.minY = std::max(s.minY, 0);
    s.maxX = std::min(s.maxX, _target->w - 1);
    s.maxY = std::min(s.maxY, _target->h - 1);
    if (s.minX > s.maxX || s.minY > s.maxY) {
        return;
    }

    int texW = texture ? texture->w : 1, texH = texture ? texture->h : 1;
    s.u = planeOf(a.u * static_cast<float>(texW), b.u * static_cast<float>(texW),
                  c.u * static_cast<float>(texW), a, b, c, det);
    s.v = planeOf(a.v * static_cast<float>(texH), b.v * static_cast<float>(texH),
                  c.v * static_cast<float>(texH), a, b, c, det);
    bool flatColor = a.color == b.color && b.color == c.color;
    const std::uint8_t* ca = &a.color.r;
    const std::uint8_t* cb = &b.color.r;
    const std::uint8_t* cc = &c.color.r;
    for (int k = 0; k < 4; ++k) {
        s.channel[k] = planeOf(ca[k], cb[k], cc[k], a, b, c, det);
    }

    if (texture) {
        paintTinted<PictureTexels>(_target, s, texture, blend, flatColor);
    } else {
        paintTinted<WhiteTexels>(_target, s, texture, blend, flatColor);
    }
}

}  // namespace engine
