#include "engine/render/SoftwareRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// x / 255 rounded, for x in [0, 255 · 255].
inline std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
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
};

Plane planeOf(float f0, float f1, float f2, const RasterVertex& p0, const RasterVertex& p1,
              const RasterVertex& p2, float det) {
    float dx = ((f1 - f0) * (p2.y - p0.y) - (f2 - f0) * (p1.y - p0.y)) / det;
    float dy = ((f2 - f0) * (p1.x - p0.x) - (f1 - f0) * (p2.x - p0.x)) / det;
    return {f0 - dx * p0.x - dy * p0.y, dx, dy};
}

// Narrows [x0, x1] (pixel columns) to the centres on the inside of `e` along row centre `cy`.
void clampSpan(const Edge& e, float cy, int& x0, int& x1) {
    float rest = e.b * cy + e.c;
    if (e.a == 0) {
        if (rest < 0 || (rest == 0 && !e.inclusive)) {
            x1 = x0 - 1;
        }
        return;
    }
    float bound = -rest / e.a - 0.5f;  // the column whose centre lies on the edge
    if (e.a > 0) {
        int first = e.inclusive ? static_cast<int>(std::ceil(bound))
                                : static_cast<int>(std::floor(bound)) + 1;
        x0 = std::max(x0, first);
    } else {
        int last = e.inclusive ? static_cast<int>(std::floor(bound))
                               : static_cast<int>(std::ceil(bound)) - 1;
        x1 = std::min(x1, last);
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
    Edge edges[3] = {edgeOf(a, b), edgeOf(b, c), edgeOf(c, a)};

    int minX = std::max(clip.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int maxX =
        std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int minY = std::max(clip.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int maxY =
        std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    minX = std::max(minX, 0);
    minY = std::max(minY, 0);
    maxX = std::min(maxX, _target->w - 1);
    maxY = std::min(maxY, _target->h - 1);
    if (minX > maxX || minY > maxY) {
        return;
    }

    int texW = texture ? texture->w : 1, texH = texture ? texture->h : 1;
    Plane u = planeOf(a.u * static_cast<float>(texW), b.u * static_cast<float>(texW),
                      c.u * static_cast<float>(texW), a, b, c, det);
    Plane v = planeOf(a.v * static_cast<float>(texH), b.v * static_cast<float>(texH),
                      c.v * static_cast<float>(texH), a, b, c, det);
    bool flatColor = a.color == b.color && b.color == c.color;
    Plane channel[4];
    const std::uint8_t* ca = &a.color.r;
    const std::uint8_t* cb = &b.color.r;
    const std::uint8_t* cc = &c.color.r;
    for (int k = 0; k < 4; ++k) {
        channel[k] = planeOf(ca[k], cb[k], cc[k], a, b, c, det);
    }
    const auto* texels = texture ? static_cast<const std::uint32_t*>(texture->pixels) : nullptr;
    int texPitch = texture ? texture->pitch / 4 : 0;
    bool additive = blend == BlendMode::Additive;

    for (int y = minY; y <= maxY; ++y) {
        float cy = static_cast<float>(y) + 0.5f;
        int x0 = minX, x1 = maxX;
        for (const Edge& e : edges) {
            clampSpan(e, cy, x0, x1);
        }
        if (x0 > x1) {
            continue;
        }
        float cx = static_cast<float>(x0) + 0.5f;
        float tu = u.f0 + u.dx * cx + u.dy * cy;
        float tv = v.f0 + v.dx * cx + v.dy * cy;
        float col[4];
        for (int k = 0; k < 4; ++k) {
            col[k] = flatColor ? ca[k] : channel[k].f0 + channel[k].dx * cx + channel[k].dy * cy;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(_target->pixels) +
                                                     y * _target->pitch);
        auto mr = static_cast<std::uint32_t>(col[0]), mg = static_cast<std::uint32_t>(col[1]);
        auto mb = static_cast<std::uint32_t>(col[2]), ma = static_cast<std::uint32_t>(col[3]);
        for (int x = x0; x <= x1; ++x) {
            // Pixels are R, G, B, A bytes in memory: one little-endian word each.
            std::uint32_t texel = 0xffffffffu;
            if (texels) {
                int tx = std::clamp(static_cast<int>(tu), 0, texW - 1);
                int ty = std::clamp(static_cast<int>(tv), 0, texH - 1);
                texel = texels[ty * texPitch + tx];
            }
            tu += u.dx;
            tv += v.dx;
            if (!flatColor) {
                mr = static_cast<std::uint32_t>(col[0]), mg = static_cast<std::uint32_t>(col[1]);
                mb = static_cast<std::uint32_t>(col[2]), ma = static_cast<std::uint32_t>(col[3]);
                for (int k = 0; k < 4; ++k) {
                    col[k] += channel[k].dx;
                }
            }
            std::uint32_t sa = div255((texel >> 24) * ma);
            if (sa == 0) {
                continue;
            }
            std::uint32_t sr = div255((texel & 0xff) * mr);
            std::uint32_t sg = div255(((texel >> 8) & 0xff) * mg);
            std::uint32_t sb = div255(((texel >> 16) & 0xff) * mb);
            std::uint32_t dst = row[x];
            std::uint32_t dr = dst & 0xff, dg = (dst >> 8) & 0xff, db = (dst >> 16) & 0xff;
            std::uint32_t da = dst >> 24;
            if (additive) {
                dr = std::min<std::uint32_t>(255, dr + div255(sr * sa));
                dg = std::min<std::uint32_t>(255, dg + div255(sg * sa));
                db = std::min<std::uint32_t>(255, db + div255(sb * sa));
            } else if (sa == 255) {
                dr = sr, dg = sg, db = sb, da = 255;
            } else {
                std::uint32_t keep = 255 - sa;
                dr = div255(sr * sa + dr * keep);
                dg = div255(sg * sa + dg * keep);
                db = div255(sb * sa + db * keep);
                da = sa + div255(da * keep);
            }
            row[x] = dr | (dg << 8) | (db << 16) | (da << 24);
        }
    }
}

}  // namespace engine
