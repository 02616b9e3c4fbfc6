#include "engine/render/SoftwareRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The SSE2 paths draw the same pixels as the portable ones beside them; TESSARO_PORTABLE_RASTER
// (a build setting) takes the portable ones on x86-64 too, as arm64 always does.
#if defined(__SSE2__) && !defined(TESSARO_PORTABLE_RASTER)
#define TESSARO_RASTER_SSE2 1
#include <emmintrin.h>
#else
#define TESSARO_RASTER_SSE2 0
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

// Everything a row of the triangle needs, worked out once per triangle.
struct Setup {
    Edge edges[3];
    Plane u, v;        // in texels
    Plane channel[4];  // r, g, b, a in [0, 255]
    Color4B flat;      // the colour when all corners share it
    bool flatColor;
    int minX, maxX, minY, maxY;
};

// The pixel sources and colour treatments below are chosen once per triangle, so the inner loop
// of each combination is straight code with no per-pixel tests of what kind of triangle it is.
// Colours step along a row exactly as a per-pixel sum, so every tint draws the same pixels bit
// for bit; texture positions step in fixed point, which may pick the neighbouring texel where a
// pixel centre falls within a hair of a texel boundary.

// No picture: every texel is opaque white.
struct WhiteTexels {
    WhiteTexels(const Setup&, const SDL_Surface*) {}
    void startRow(float, float) {}
    void skip(int) {}
    std::uint32_t next() { return 0xffffffffu; }
};

// A texture position in 16.16 fixed point. Positions stay far inside ±32768 texels on any
// picture we load; the clamp only keeps nonsense geometry from overflowing. Steps wrap as
// unsigned words so a long walk off the picture is still defined, and clamps to its edge.
inline std::uint32_t toFixed(float texels) {
    // Written as the comparisons a vector min and max make, so no branch is taken per row.
    float t = texels > -32767.0f ? texels : -32767.0f;
    t = t < 32767.0f ? t : 32767.0f;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(t * 65536.0f));
}
inline int wholeTexels(std::uint32_t fixed, int last) {
    return std::clamp(static_cast<std::int32_t>(fixed) >> 16, 0, last);
}

// The nearest texel, walking the picture along the row.
class PictureTexels {
  public:
    PictureTexels(const Setup& setup, const SDL_Surface* texture)
        : _u(setup.u),
          _v(setup.v),
          _texels(static_cast<const std::uint32_t*>(texture->pixels)),
          _pitch(texture->pitch / 4),
          _lastX(texture->w - 1),
          _lastY(texture->h - 1),
          _du(toFixed(setup.u.dx)),
          _dv(toFixed(setup.v.dx)) {}
    void startRow(float cx, float cy) {
        _tu = toFixed(_u.at(cx, cy));
        _tv = toFixed(_v.at(cx, cy));
    }
    // n steps at once: unsigned words wrap, so this lands exactly where n next() calls would.
    void skip(int n) {
        _tu += _du * static_cast<std::uint32_t>(n);
        _tv += _dv * static_cast<std::uint32_t>(n);
    }
    std::uint32_t next() {
        int tx = wholeTexels(_tu, _lastX);
        int ty = wholeTexels(_tv, _lastY);
        _tu += _du;
        _tv += _dv;
        return _texels[ty * _pitch + tx];
    }

    // The walk from here on where no position needs clamping to the picture's edge.
    class Inside {
      public:
        explicit Inside(const PictureTexels& walk)
            : _texels(walk._texels),
              _pitch(static_cast<std::uint32_t>(walk._pitch)),
              _tu(walk._tu),
              _tv(walk._tv),
              _du(walk._du),
              _dv(walk._dv) {}
        std::uint32_t next() {
            std::uint32_t texel = _texels[(_tv >> 16) * _pitch + (_tu >> 16)];
            _tu += _du;
            _tv += _dv;
            return texel;
        }

      private:
        const std::uint32_t* _texels;
        std::uint32_t _pitch, _tu, _tv, _du, _dv;
    };
    // The same walk where it stays on one row of the picture (an upright sprite): the row is
    // found once.
    class InsideOneRow {
      public:
        explicit InsideOneRow(const PictureTexels& walk)
            : _row(walk._texels + (walk._tv >> 16) * static_cast<std::uint32_t>(walk._pitch)),
              _tu(walk._tu),
              _du(walk._du) {}
        std::uint32_t next() {
            std::uint32_t texel = _row[_tu >> 16];
            _tu += _du;
            return texel;
        }

      private:
        const std::uint32_t* _row;
        std::uint32_t _tu, _du;
    };
    bool staysOnOneRow() const { return _dv == 0; }
    // Whether the next `n` positions all lie inside the picture. They move by a constant step,
    // so the first and the last tell; inside, the wrapping words hold the true positions.
    bool staysInside(int n) const {
        return runsInside(_tu, _du, n, _lastX) && runsInside(_tv, _dv, n, _lastY);
    }

  private:
    static bool runsInside(std::uint32_t start, std::uint32_t step, int n, int last) {
        std::int64_t first = static_cast<std::int32_t>(start);
        std::int64_t end = first + std::int64_t{static_cast<std::int32_t>(step)} * (n - 1);
        // Negative positions turn into huge unsigned ones, beyond the limit too.
        auto limit = static_cast<std::uint64_t>(last + 1) << 16;
        return (static_cast<std::uint64_t>(first) < limit) &
               (static_cast<std::uint64_t>(end) < limit);
    }

    Plane _u, _v;
    const std::uint32_t* _texels;
    int _pitch, _lastX, _lastY;
    std::uint32_t _du, _dv;
    std::uint32_t _tu = 0, _tv = 0;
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
    void skip(int) {}
    std::uint32_t apply(std::uint32_t texel) { return texel; }
};

// A faded white sprite, the commonest case: only alpha changes.
class FadeTint {
  public:
    explicit FadeTint(const Setup& setup) : _alpha(setup.flat.a) {}
    void startRow(float, float) {}
    void skip(int) {}
    std::uint32_t apply(std::uint32_t texel) {
        return (texel & 0x00ffffffu) | div255((texel >> 24) * _alpha) << 24;
    }
    std::uint32_t alpha() const { return _alpha; }

  private:
    std::uint32_t _alpha;
};

// One colour over the whole triangle.
class FlatTint {
  public:
    explicit FlatTint(const Setup& setup)
        : _r(setup.flat.r), _g(setup.flat.g), _b(setup.flat.b), _a(setup.flat.a) {}
    void startRow(float, float) {}
    void skip(int) {}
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
    // One sum a pixel, as apply() makes them: floats added n times are not n times the step.
    void skip(int n) {
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) {
                _value[k] += _planes[k].dx;
            }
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

#if TESSARO_RASTER_SSE2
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

// Two pixels in the low half of a register, and back.
inline __m128i loadTwo(const std::uint32_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline void storeTwo(std::uint32_t* p, __m128i pixels) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), pixels);
}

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

// Where the source's alpha comes from: its own texels, or its texels faded by one opacity for
// the whole run (div255 of the product, as FadeTint makes it per pixel).
struct OwnAlpha {
    __m128i operator()(__m128i src) const { return spreadAlpha(src); }
};
struct FadedAlpha {
    __m128i fade;  // the opacity in every lane
    __m128i operator()(__m128i src) const {
        return div255Lanes(_mm_mullo_epi16(spreadAlpha(src), fade));
    }
};

inline __m128i overLanes(__m128i src, __m128i alpha, __m128i dst) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i mixed = div255Lanes(_mm_add_epi16(weighted(src, alpha), _mm_mullo_epi16(dst, keep)));
    return _mm_add_epi16(mixed, _mm_and_si128(alpha, alphaLanes));
}

inline __m128i addedLanes(__m128i src, __m128i alpha) {
    return div255Lanes(weighted(src, alpha));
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
#if TESSARO_RASTER_SSE2
    template <class Alpha>
    static void mixFour(const std::uint32_t* src, std::uint32_t* dst, const Alpha& alpha) {
        FourPixels s = FourPixels::load(src), d = FourPixels::load(dst);
        __m128i out = _mm_packus_epi16(overLanes(s.low, alpha(s.low), d.low),
                                       overLanes(s.high, alpha(s.high), d.high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
    }
    // Two pixels, the same lanes as the first half of mixFour.
    template <class Alpha>
    static void mixTwo(const std::uint32_t* src, std::uint32_t* dst, const Alpha& alpha) {
        __m128i s = _mm_unpacklo_epi8(loadTwo(src), _mm_setzero_si128());
        __m128i d = _mm_unpacklo_epi8(loadTwo(dst), _mm_setzero_si128());
        storeTwo(dst, _mm_packus_epi16(overLanes(s, alpha(s), d), _mm_setzero_si128()));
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
#if TESSARO_RASTER_SSE2
    template <class Alpha>
    static void mixFour(const std::uint32_t* src, std::uint32_t* dst, const Alpha& alpha) {
        FourPixels s = FourPixels::load(src);
        __m128i light =
            _mm_packus_epi16(addedLanes(s.low, alpha(s.low)), addedLanes(s.high, alpha(s.high)));
        __m128i* out = reinterpret_cast<__m128i*>(dst);
        _mm_storeu_si128(out, _mm_adds_epu8(_mm_loadu_si128(out), light));
    }
    template <class Alpha>
    static void mixTwo(const std::uint32_t* src, std::uint32_t* dst, const Alpha& alpha) {
        __m128i s = _mm_unpacklo_epi8(loadTwo(src), _mm_setzero_si128());
        __m128i light = _mm_packus_epi16(addedLanes(s, alpha(s)), _mm_setzero_si128());
        storeTwo(dst, _mm_adds_epu8(loadTwo(dst), light));
    }
#endif
};

// Columns [x0, x1] of one row.
struct Span {
    int x0, x1;
    bool empty() const { return x0 > x1; }
};

// Rows are set up four at a time: each edge's crossings of consecutive rows are the same
// single-precision steps in the lanes of one vector (the vector types GCC and Clang share,
// which SSE2 and NEON both run), rather than one row's division waiting for the last.
constexpr int kRowBatch = 4;
using RowSpans = Span[kRowBatch];
using RowFloats = float __attribute__((vector_size(16)));
using RowInts = std::int32_t __attribute__((vector_size(16)));

// Lane by lane: `yes` where `mask` is set (all ones), else `no`.
inline RowInts choose(RowInts mask, RowInts yes, RowInts no) {
    return (yes & mask) | (no & ~mask);
}

// Each lane within [−kFarColumn, kFarColumn]: a column far outside the row tells as much as any.
inline RowFloats clampFar(RowFloats f) {
    RowFloats far = RowFloats{} + kFarColumn;
#if TESSARO_RASTER_SSE2
    return std::bit_cast<RowFloats>(
        _mm_min_ps(_mm_max_ps(std::bit_cast<__m128>(f), std::bit_cast<__m128>(-far)),
                   std::bit_cast<__m128>(far)));
#else
    auto bits = [](RowFloats lanes) { return std::bit_cast<RowInts>(lanes); };
    f = std::bit_cast<RowFloats>(choose(f < -far, bits(-far), bits(f)));
    return std::bit_cast<RowFloats>(choose(f > far, bits(far), bits(f)));
#endif
}

// floor and ceil of floats well inside the int range, exact: the truncation towards zero is
// corrected by one where it went the wrong way (a set mask lane is −1).
inline RowInts floorRows(RowFloats f) {
    RowInts t = __builtin_convertvector(f, RowInts);
    return t + (f < __builtin_convertvector(t, RowFloats));
}
inline RowInts ceilRows(RowFloats f) {
    RowInts t = __builtin_convertvector(f, RowInts);
    return t - (f > __builtin_convertvector(t, RowFloats));
}

// Narrows each row's columns to the centres on the inside of `e`. `rest` is the edge function at
// column 0's left border; a sloped edge's crossing is the column whose centre lies on it.
inline void clampRows(const Edge& e, RowFloats rest, RowInts& x0, RowInts& x1) {
    if (e.a == 0) {
        RowInts outside = rest < 0;
        if (!e.inclusive) {
            outside |= rest == 0;
        }
        x1 = choose(outside, x0 - 1, x1);
        return;
    }
    RowFloats bound = clampFar(-rest / e.a - 0.5f);
    // A centre exactly on the edge is drawn only where the edge is inclusive: otherwise the
    // first column beyond it.
    if (e.a > 0) {
        RowInts column = e.inclusive ? ceilRows(bound) : floorRows(bound) + 1;
        x0 = choose(column > x0, column, x0);
    } else {
        RowInts column = e.inclusive ? floorRows(bound) : ceilRows(bound) - 1;
        x1 = choose(column < x1, column, x1);
    }
}

// The pixel centres inside the triangle of rows `y0` to `y0 + kRowBatch - 1`; rows beyond the
// triangle are empty.
void spansOf(const Setup& setup, int y0, RowSpans& spans) {
    RowInts rows = RowInts{0, 1, 2, 3} + y0;
    RowFloats cy = __builtin_convertvector(rows, RowFloats) + 0.5f;
    RowInts x0 = RowInts{} + setup.minX, x1 = RowInts{} + setup.maxX;
    for (const Edge& e : setup.edges) {
        clampRows(e, e.b * cy + e.c, x0, x1);
    }
    x1 = choose((rows < setup.minY) | (rows > setup.maxY), x0 - 1, x1);
    for (int r = 0; r < kRowBatch; ++r) {
        spans[r] = Span{x0[r], x1[r]};
    }
}

// One triangle's texels and tint, walked along its rows.
template <class Texels, class Tint>
struct Walk {
    // Untinted texels may be copied where opaque and skipped where clear (see blendRun).
    static constexpr bool kMayCopyOpaque = std::is_same_v<Tint, NoTint>;

    Walk(const Setup& setup, const SDL_Surface* texture) : texels(setup, texture), tint(setup) {}
    void startRow(int x, int y) {
        float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        texels.startRow(cx, cy);
        tint.startRow(cx, cy);
    }
    std::uint32_t next() { return tint.apply(texels.next()); }
    void skip(int n) {
        texels.skip(n);
        tint.skip(n);
    }

    Texels texels;
    Tint tint;
};

#if TESSARO_RASTER_SSE2
// Blends columns [x, x1] of `row`, four pixels at a time where the target allows, then two, then
// one. Fours and twos take their texels from `four` and their alpha through `alpha` (which may
// fade them in the blend's lanes); single pixels take `next`, texels as tinted. `kMayCopy`:
// untinted texels over the destination, where all four are opaque they replace it, and where
// all four are clear they leave it, exactly as the blend's sums would, at a fraction of the
// cost (a background, the empty corners of a picture).
template <class Blend, bool kMayCopy, class Four, class Next, class Alpha>
void blendRun(std::uint32_t* row, int x, int x1, Four four, Next next, const Alpha& alpha) {
    for (; x + 3 <= x1; x += 4) {
        std::uint32_t src[4];
        for (std::uint32_t& pixel : src) {
            pixel = four();
        }
        if constexpr (kMayCopy && std::is_same_v<Blend, OverBlend>) {
            if ((src[0] & src[1] & src[2] & src[3]) >= 0xff000000u) {
                std::memcpy(row + x, src, sizeof src);
                continue;
            }
            if (((src[0] | src[1] | src[2] | src[3]) >> 24) == 0) {
                continue;  // clear texels leave the destination as it is
            }
        }
        Blend::mixFour(src, row + x, alpha);
    }
    if (x + 1 <= x1) {
        std::uint32_t src[2] = {four(), four()};
        Blend::mixTwo(src, row + x, alpha);
        x += 2;
    }
    for (; x <= x1; ++x) {
        row[x] = Blend::mix(next(), row[x]);
    }
}
#endif

// Blends columns [x, x1] of `row` with the texels `next` yields, as tinted.
template <class Blend, bool kMayCopy, class Next>
void blendRun(std::uint32_t* row, int x, int x1, Next next) {
#if TESSARO_RASTER_SSE2
    blendRun<Blend, kMayCopy>(row, x, x1, next, next, OwnAlpha{});
#else
    for (; x <= x1; ++x) {
        row[x] = Blend::mix(next(), row[x]);
    }
#endif
}

// The walk is copied in so its position lives in registers: written back through a reference,
// every pixel stored to the row could be the position itself as far as the compiler knows.
template <class Blend, class W>
void paintSpan(std::uint32_t* row, Span span, int y, W walk, const Span& scissor) {
    if (span.x1 < scissor.x0 || span.x0 > scissor.x1) {
        return;
    }
    walk.startRow(span.x0, y);
    int x = span.x0;
    if (x < scissor.x0) {
        walk.skip(scissor.x0 - x);
        x = scissor.x0;
    }
    int x1 = std::min(span.x1, scissor.x1);
    if constexpr (std::is_same_v<decltype(walk.texels), PictureTexels>) {
        // Most runs lie wholly inside their picture: those walk it without clamping.
        if (walk.texels.staysInside(x1 - x + 1)) {
            auto paintInside = [&](auto texels) {
#if TESSARO_RASTER_SSE2
                if constexpr (std::is_same_v<decltype(walk.tint), FadeTint>) {
                    // The commonest sprite, faded: its fade is made in the blend's lanes.
                    FadedAlpha faded{_mm_set1_epi16(static_cast<std::int16_t>(walk.tint.alpha()))};
                    blendRun<Blend, false>(
                        row, x, x1, [&] { return texels.next(); },
                        [&] { return walk.tint.apply(texels.next()); }, faded);
                    return;
                }
#endif
                blendRun<Blend, W::kMayCopyOpaque>(row, x, x1,
                                                   [&] { return walk.tint.apply(texels.next()); });
            };
            if (walk.texels.staysOnOneRow()) {
                paintInside(PictureTexels::InsideOneRow(walk.texels));
            } else {
                paintInside(PictureTexels::Inside(walk.texels));
            }
            return;
        }
    }
    blendRun<Blend, W::kMayCopyOpaque>(row, x, x1, [&] { return walk.next(); });
}

// A frame is larger than a core's cache and sprites land anywhere in it, so the blends would
// mostly wait on memory; asking a few rows ahead for the same columns hides that wait.
constexpr int kRowsAhead = 4;
inline void prefetchAhead(const SDL_Surface* target, int y, Span span, int maxY) {
#if defined(__GNUC__)
    if (span.empty() || y + kRowsAhead > maxY) {
        return;
    }
    const auto* ahead =
        static_cast<const std::uint8_t*>(target->pixels) + (y + kRowsAhead) * target->pitch;
    __builtin_prefetch(ahead + span.x0 * 4, 0);
    __builtin_prefetch(ahead + span.x1 * 4, 0);
#else
    (void)target, (void)y, (void)span, (void)maxY;
#endif
}

// Paints `first` and then, if given, `second`, row by row: each pixel sees the same blends in
// the same order as two passes would, at half the cost in rows. A sprite's two halves meet on
// every row; when `joined` says the second's texture and colour continue the first's, the two
// runs are one, walked from the first's planes.
template <class Texels, class Tint, class Blend>
void paint(SDL_Surface* target, const Setup& first, const Setup* second, bool joined,
           const SDL_Surface* texture, const PixelRect& scissor) {
    using TriangleWalk = Walk<Texels, Tint>;
    TriangleWalk walk1(first, texture);
    TriangleWalk walk2(second ? *second : first, texture);
    int minY = second ? std::min(first.minY, second->minY) : first.minY;
    int maxY = second ? std::max(first.maxY, second->maxY) : first.maxY;
    // Rows outside the scissor are skipped whole: each row's walk starts afresh.
    minY = std::max(minY, scissor.y);
    maxY = std::min(maxY, scissor.y + scissor.h - 1);
    const Span columns{scissor.x, scissor.x + scissor.w - 1};
    for (int y = minY; y < minY + kRowsAhead; ++y) {
        prefetchAhead(target, y - kRowsAhead, {first.minX, first.maxX}, maxY);
    }
    RowSpans spans1, spans2;
    for (int y = minY; y <= maxY; ++y) {
        int r = (y - minY) % kRowBatch;
        if (r == 0) {
            spansOf(first, y, spans1);
            if (second) {
                spansOf(*second, y, spans2);
            }
        }
        Span span1 = spans1[r];
        Span span2 = second ? spans2[r] : Span{1, 0};
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     y * target->pitch);
        prefetchAhead(target, y, span1.empty() ? span2 : span1, maxY);
        if (joined && !span1.empty() && !span2.empty() &&
            (span1.x1 + 1 == span2.x0 || span2.x1 + 1 == span1.x0)) {
            paintSpan<Blend>(row, {std::min(span1.x0, span2.x0), std::max(span1.x1, span2.x1)}, y,
                             walk1, columns);
            continue;
        }
        if (!span1.empty()) {
            paintSpan<Blend>(row, span1, y, walk1, columns);
        }
        if (!span2.empty()) {
            paintSpan<Blend>(row, span2, y, walk2, columns);
        }
    }
}

template <class Texels, class Tint>
void paintBlended(SDL_Surface* target, const Setup& first, const Setup* second, bool joined,
                  const SDL_Surface* texture, BlendMode blend, const PixelRect& scissor) {
    if (blend == BlendMode::Additive) {
        paint<Texels, Tint, AddBlend>(target, first, second, joined, texture, scissor);
    } else {
        paint<Texels, Tint, OverBlend>(target, first, second, joined, texture, scissor);
    }
}

// The tint is chosen from the first triangle; a second one shares it (see sameTint).
template <class Texels>
void paintTinted(SDL_Surface* target, const Setup& first, const Setup* second, bool joined,
                 const SDL_Surface* texture, BlendMode blend, const PixelRect& scissor) {
    const Color4B& c = first.flat;
    if (!first.flatColor) {
        paintBlended<Texels, GradientTint>(target, first, second, joined, texture, blend, scissor);
    } else if (c.r != 255 || c.g != 255 || c.b != 255) {
        paintBlended<Texels, FlatTint>(target, first, second, joined, texture, blend, scissor);
    } else if (c.a != 255) {
        paintBlended<Texels, FadeTint>(target, first, second, joined, texture, blend, scissor);
    } else {
        paintBlended<Texels, NoTint>(target, first, second, joined, texture, blend, scissor);
    }
}

void paintTriangles(SDL_Surface* target, const Setup& first, const Setup* second, bool joined,
                    const SDL_Surface* texture, BlendMode blend, const PixelRect& scissor) {
    if (texture) {
        paintTinted<PictureTexels>(target, first, second, joined, texture, blend, scissor);
    } else {
        paintTinted<WhiteTexels>(target, first, second, joined, texture, blend, scissor);
    }
}

bool sameTint(const Setup& first, const Setup& second) {
    return first.flatColor == second.flatColor && (!first.flatColor || first.flat == second.flat);
}

// Whether `plane` gives the texture positions `other` does over `other`'s corners, within a
// small fraction of a texel: then one walk serves both triangles. Gradients are never joined.
bool continues(const Plane& plane, const Plane& other, const RasterVertex (&corners)[3]) {
    constexpr float kTexelSlack = 1.0f / 256;
    return std::all_of(std::begin(corners), std::end(corners), [&](const RasterVertex& p) {
        return std::fabs(plane.at(p.x, p.y) - other.at(p.x, p.y)) <= kTexelSlack;
    });
}

bool joins(const Setup& first, const Setup& second, const RasterVertex (&secondCorners)[3]) {
    return first.flatColor && continues(first.u, second.u, secondCorners) &&
           continues(first.v, second.v, secondCorners);
}

// Everything one triangle's rows need; false when it covers no pixel of the target.
bool setUp(const RasterVertex& a, const RasterVertex& b0, const RasterVertex& c0,
           const SDL_Surface* texture, const PixelRect& clip, const SDL_Surface* target, Setup& s) {
    float det = (b0.x - a.x) * (c0.y - a.y) - (c0.x - a.x) * (b0.y - a.y);
    if (det == 0 || clip.isEmpty()) {
        return false;
    }
    // Edges are inside-positive for one winding; the other is turned round.
    const RasterVertex& b = det > 0 ? b0 : c0;
    const RasterVertex& c = det > 0 ? c0 : b0;
    det = std::fabs(det);
    s = Setup{{edgeOf(a, b), edgeOf(b, c), edgeOf(c, a)}, {}, {}, {}, a.color, false, 0, 0, 0, 0};

    s.minX = std::max(clip.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    s.maxX = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    s.minY = std::max(clip.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    s.maxY = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    s.minX = std::max(s.minX, 0);
    s.minY = std::max(s.minY, 0);
    s.maxX = std::min(s.maxX, target->w - 1);
    s.maxY = std::min(s.maxY, target->h - 1);
    if (s.minX > s.maxX || s.minY > s.maxY) {
        return false;
    }

    int texW = texture ? texture->w : 1, texH = texture ? texture->h : 1;
    s.u = planeOf(a.u * static_cast<float>(texW), b.u * static_cast<float>(texW),
                  c.u * static_cast<float>(texW), a, b, c, det);
    s.v = planeOf(a.v * static_cast<float>(texH), b.v * static_cast<float>(texH),
                  c.v * static_cast<float>(texH), a, b, c, det);
    s.flatColor = a.color == b.color && b.color == c.color;
    if (s.flatColor) {
        return true;  // only corners of different colours walk the channel planes
    }
    const std::uint8_t* ca = &a.color.r;
    const std::uint8_t* cb = &b.color.r;
    const std::uint8_t* cc = &c.color.r;
    for (int k = 0; k < 4; ++k) {
        s.channel[k] = planeOf(ca[k], cb[k], cc[k], a, b, c, det);
    }
    return true;
}

}  // namespace

SoftwareRasterizer::SoftwareRasterizer(SDL_Surface* target)
    : SoftwareRasterizer(target, PixelRect{0, 0, target ? target->w : 0, target ? target->h : 0}) {}

SoftwareRasterizer::SoftwareRasterizer(SDL_Surface* target, const PixelRect& scissor)
    : _target(target), _scissor(scissor) {}

void SoftwareRasterizer::fill(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const SDL_Surface* texture, BlendMode blend, const PixelRect& clip) {
    Setup s;
    if (setUp(a, b, c, texture, clip, _target, s)) {
        paintTriangles(_target, s, nullptr, false, texture, blend, _scissor);
    }
}

void SoftwareRasterizer::fillPair(const RasterVertex (&first)[3], const RasterVertex (&second)[3],
                                  const SDL_Surface* texture, BlendMode blend,
                                  const PixelRect& clip) {
    Setup s1, s2;
    bool has1 = setUp(first[0], first[1], first[2], texture, clip, _target, s1);
    bool has2 = setUp(second[0], second[1], second[2], texture, clip, _target, s2);
    if (has1 && has2 && sameTint(s1, s2)) {
        paintTriangles(_target, s1, &s2, joins(s1, s2, second), texture, blend, _scissor);
    } else if (has1 || has2) {
        if (has1) {
            paintTriangles(_target, s1, nullptr, false, texture, blend, _scissor);
        }
        if (has2) {
            paintTriangles(_target, s2, nullptr, false, texture, blend, _scissor);
        }
    }
}

void SoftwareRasterizer::fillTriangles(const RasterVertex* corners, std::size_t count,
                                       const SDL_Surface* texture, BlendMode blend,
                                       const PixelRect& clip) {
    std::size_t i = 0;
    RasterVertex first[3], second[3];
    for (; i + 1 < count; i += 2) {
        std::copy_n(corners + 3 * i, 3, first);
        std::copy_n(corners + 3 * (i + 1), 3, second);
        fillPair(first, second, texture, blend, clip);
    }
    if (i < count) {
        const RasterVertex* last = corners + 3 * i;
        fill(last[0], last[1], last[2], texture, blend, clip);
    }
}

}  // namespace engine
