#include "engine/render/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/CacheAhead.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {
namespace {

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet would give a negative size, which becomes 0: spans 0 to 10 and
    // 20 to 30 give x 20 and width 0.
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Both rectangles must have pixels: an empty one at the origin would stretch the result to reach
// it, so callers test isEmpty first.
PixelRect unionOf(const PixelRect& a, const PixelRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

long long areaOf(const PixelRect& r) {
    // The product is taken in 64 bits, as a large width times height can overflow an int.
    return r.isEmpty() ? 0 : static_cast<long long>(r.w) * r.h;
}

// The pixels the rasteriser may touch for these corners: every centre inside lies in the
// columns and rows between the floor of the least and the ceiling of the greatest coordinate.
PixelRect boundsOf(const RasterVertex* corners, std::size_t count) {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    // Converting a float beyond int's range is undefined; this limit also keeps the widths below
    // from overflowing.
    constexpr float kFar = 1 << 24;
    auto x0 = static_cast<int>(std::floor(std::clamp(minX, -kFar, kFar)));
    auto y0 = static_cast<int>(std::floor(std::clamp(minY, -kFar, kFar)));
    auto x1 = static_cast<int>(std::ceil(std::clamp(maxX, -kFar, kFar)));
    auto y1 = static_cast<int>(std::ceil(std::clamp(maxY, -kFar, kFar)));
    // Both end columns are counted: x from 2.3 to 5.1 gives floor 2, ceiling 6 and width 5,
    // columns 2 to 6.
    return PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A fast 64-bit mix over whole words; a batch changes when any of its bytes does.
class Fingerprint {
  public:
    void add(std::uint64_t word) { _h = mix(_h, word); }
    // Long runs go through four lanes at once, so that no word's multiply waits on the last
    // one's: every frame hashes every corner it draws.
    void addBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        if (size >= 32) {
            std::uint64_t lanes[4] = {_h, _h ^ 0x9e3779b97f4a7c15ull, _h ^ 0xc2b2ae3d27d4eb4full,
                                      _h ^ 0x165667b19e3779f9ull};
            for (; i + 32 <= size; i += 32) {
                for (int lane = 0; lane < 4; ++lane) {
                    std::uint64_t word;
                    std::memcpy(&word, bytes + i + 8 * lane, 8);
                    lanes[lane] = mix(lanes[lane], word);
                }
            }
            _h = lanes[0];
            for (int lane = 1; lane < 4; ++lane) {
                add(lanes[lane]);
            }
        }
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            add(word);
        }
        std::uint64_t rest = 0;
        std::memcpy(&rest, bytes + i, size - i);
        add(rest ^ (static_cast<std::uint64_t>(size) << 56));
    }
    std::uint64_t value() const { return _h ^ (_h >> 29); }

  private:
    static std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
        h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h * 0xff51afd7ed558ccdull;
    }
    std::uint64_t _h = 0x84222325cbf29ce4ull;
};

// Corners are hashed as they lie in memory, so they must hold no padding.
static_assert(sizeof(RasterVertex) == 4 * sizeof(float) + sizeof(Color4B));

// The texels of `picture` a triangle reads where it lies inside `area`: its texture positions
// at the corners of that part of its box, within those of its own corners, a texel to spare.
PixelRect texelsRead(const RasterVertex* t, const PixelRect& area, const SDL_Surface& picture) {
    const PixelRect box = intersection(boundsOf(t, 3), area);
    // Twice the triangle's signed area; at zero the planes below would divide by it.
    const float det = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    if (box.isEmpty() || det == 0) {
        return {};
    }
    const auto w = static_cast<float>(picture.w), h = static_cast<float>(picture.h);
    // u and v as planes over the output, from the three corners.
    auto plane = [&](float f0, float f1, float f2) {
        // For corners (0,0), (10,0), (0,10) with values 0, 20, 0, det is 100, dx is 20 * 10 / 100
        // = 2 and dy is 0, so the plane gives 10 at (5,5).
        float dx = ((f1 - f0) * (t[2].y - t[0].y) - (f2 - f0) * (t[1].y - t[0].y)) / det;
        float dy = ((f2 - f0) * (t[1].x - t[0].x) - (f1 - f0) * (t[2].x - t[0].x)) / det;
        return [=](float x, float y) { return f0 + dx * (x - t[0].x) + dy * (y - t[0].y); };
    };
    auto u = plane(t[0].u * w, t[1].u * w, t[2].u * w);
    auto v = plane(t[0].v * h, t[1].v * h, t[2].v * h);
    float u0 = std::min({t[0].u, t[1].u, t[2].u}) * w, u1 = std::max({t[0].u, t[1].u, t[2].u}) * w;
    float v0 = std::min({t[0].v, t[1].v, t[2].v}) * h, v1 = std::max({t[0].v, t[1].v, t[2].v}) * h;
    // Box corners can lie outside the triangle, where the planes run past its own texture range.
    // Starting each bound at the opposite end lets the corners set it, and the later max and min
    // with u0, u1, v0 and v1 bring it back within that range.
    float lowU = u1, highU = u0, lowV = v1, highV = v0;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 picks the right edge and bit 1 the bottom one, so 0 to 3 visit all four corners of
        // the box.
        const auto x = static_cast<float>(box.x + (corner & 1 ? box.w : 0));
        const auto y = static_cast<float>(box.y + (corner & 2 ? box.h : 0));
        lowU = std::min(lowU, u(x, y)), highU = std::max(highU, u(x, y));
        lowV = std::min(lowV, v(x, y)), highV = std::max(highV, v(x, y));
    }
    if (!std::isfinite(lowU + highU + lowV + highV)) {
        return {};  // a sliver of a triangle: nothing worth asking for
    }
    constexpr float kFar = 1 << 20;
    auto whole = [&](float f) { return static_cast<int>(std::floor(std::clamp(f, -kFar, kFar))); };
    // U from 3.2 to 7.9 starts at column 2 and gets width 7 + 2 - 2 = 7, columns 2 to 8: one spare
    // on either side of 3 to 7, then cut to the picture.
    const PixelRect read{whole(std::max(lowU, u0)) - 1, whole(std::max(lowV, v0)) - 1, 0, 0};
    return intersection(PixelRect{read.x, read.y, whole(std::min(highU, u1)) + 2 - read.x,
                                  whole(std::min(highV, v1)) + 2 - read.y},
                        PixelRect{0, 0, picture.w, picture.h});
}

}  // namespace

void ChangedArea::add(const PixelRect& rect) {
    if (rect.isEmpty()) {
        return;
    }
    // Two rectangles become one when their union wastes no more than a small square.
    constexpr long long kSlack = 48 * 48;
    PixelRect grown = rect;
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < _rects.size(); ++i) {
            PixelRect both = unionOf(grown, _rects[i]);
            // Shared pixels count once. Two 10 by 10 squares 20 pixels apart in a row have a union
            // of 400 against 200, within the slack, and merge; two 100 by 100 squares 100 apart
            // waste 10000 and stay separate.
            long long separate =
                areaOf(grown) + areaOf(_rects[i]) - areaOf(intersection(grown, _rects[i]));
            if (areaOf(both) <= separate + kSlack) {
                grown = both;
                _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(i));
                // The grown rectangle may now reach ones it was too far from before, so the search
                // starts over; the erase has also shifted the indices.
                merged = true;
                break;
            }
        }
    }
    _rects.push_back(grown);
    // Past the cap everything becomes one bounding box, which keeps the list short at the price of
    // repainting the gaps.
    if (_rects.size() > kMostRects) {
        PixelRect all = _rects.front();
        for (const PixelRect& r : _rects) {
            all = unionOf(all, r);
        }
        _rects.assign(1, all);
    }
}

long long ChangedArea::pixels() const {
    // Kept rectangles can still overlap, as two long ones that cross do, and their shared pixels
    // are then counted twice.
    long long total = 0;
    for (const PixelRect& r : _rects) {
        total += areaOf(r);
    }
    return total;
}

void DrawList::clear() {
    // Batches index into _corners, so the two are emptied together.
    _batches.clear();
    _corners.clear();
}

void DrawList::add(const Texture2D* texture, BlendMode blend, const PixelRect& clip,
                   const std::vector<RasterVertex>& corners, const DrawList* before) {
    if (corners.size() < 3 || clip.isEmpty()) {
        return;
    }
    Batch batch;
    batch.texture = texture;
    batch.serial = texture ? texture->getSerial() : 0;
    batch.blend = blend;
    batch.clip = clip;
    if (const Batch* same = before ? before->sameAs(_batches.size(), batch, corners) : nullptr) {
        batch.bounds = same->bounds;
        batch.fingerprint = same->fingerprint;
    } else {
        batch.bounds = intersection(boundsOf(corners.data(), corners.size()), clip);
        if (batch.bounds.isEmpty()) {
            return;
        }
        Fingerprint print;
        print.add(batch.serial);
        print.add(static_cast<std::uint64_t>(blend));
        print.addBytes(&clip, sizeof clip);
        print.addBytes(corners.data(), corners.size() * sizeof(RasterVertex));
        batch.fingerprint = print.value();
    }
    batch.first = _corners.size() / 3;
    batch.count = corners.size() / 3;
    _corners.insert(_corners.end(), corners.begin(), corners.end());
    _batches.push_back(std::move(batch));
}

const DrawList::Batch* DrawList::sameAs(std::size_t index, const Batch& batch,
                                        const std::vector<RasterVertex>& corners) const {
    if (index >= _batches.size()) {
        return nullptr;
    }
    // What the fingerprint is made from, compared as it is.
    const Batch& old = _batches[index];
    if (old.serial != batch.serial || old.blend != batch.blend || 3 * old.count != corners.size() ||
        std::memcmp(&old.clip, &batch.clip, sizeof batch.clip) != 0) {
        return nullptr;
    }
    const RasterVertex* oldCorners = _corners.data() + 3 * old.first;
    return std::memcmp(oldCorners, corners.data(), corners.size() * sizeof(RasterVertex)) == 0
               ? &old
               : nullptr;
}

ChangedArea DrawList::changedSince(const DrawList& before) const {
    // Batches that stayed the same, in the same order among themselves, draw the same pixels
    // wherever nothing else changed; every other batch, old or new, marks its rectangle.
    // The batches both lists open with keep their places whatever follows (each is the first
    // of its kind after the one before it), so only the rest is matched up.
    const std::size_t shared = sharedPrefix(before);
    std::unordered_multimap<std::uint64_t, std::size_t> waiting;
    waiting.reserve(before._batches.size() - shared);
    for (std::size_t i = shared; i < before._batches.size(); ++i) {
        waiting.emplace(before._batches[i].fingerprint, i);
    }
    std::vector<bool> kept(before._batches.size(), false);
    ChangedArea changed;
    std::size_t lastKept = shared > 0 ? shared - 1 : 0;
    bool anyKept = shared > 0;
    for (std::size_t next = shared; next < _batches.size(); ++next) {
        const Batch& batch = _batches[next];
        // Of equal batches, the first one after the last kept keeps the order.
        auto [from, to] = waiting.equal_range(batch.fingerprint);
        auto match = to;
        auto better = [&](std::size_t a, std::size_t b) {
            bool aInOrder = !anyKept || a > lastKept, bInOrder = !anyKept || b > lastKept;
            return aInOrder != bInOrder ? aInOrder : a < b;
        };
        for (auto it = from; it != to; ++it) {
            if (match == to || better(it->second, match->second)) {
                match = it;
            }
        }
        if (match == to) {
            changed.add(batch.bounds);
            continue;
        }
        std::size_t index = match->second;
        waiting.erase(match);
        kept[index] = true;
        if (anyKept && index < lastKept) {
            changed.add(batch.bounds);  // drawn in another order than before
            continue;
        }
        lastKept = index;
        anyKept = true;
    }
    for (std::size_t i = shared; i < before._batches.size(); ++i) {
        if (!kept[i]) {
            changed.add(before._batches[i].bounds);
        }
    }
    return changed;
}

void DrawList::paint(SDL_Surface* target, const PixelRect& area, std::size_t last) const {
    PixelRect inside = intersection(area, PixelRect{0, 0, target->w, target->h});
    if (inside.isEmpty()) {
        return;
    }
    SDL_Rect fill{inside.x, inside.y, inside.w, inside.h};
    // Opaque black goes down first, so the result does not depend on what the target held.
    // paintRange leaves this out and draws over the pixels already there.
    SDL_FillRect(target, &fill, SDL_MapRGBA(target->format, 0, 0, 0, 255));
    paintRange(0, last, target, inside);
}

void DrawList::paintRange(std::size_t first, std::size_t last, SDL_Surface* target,
                          const PixelRect& area) const {
    PixelRect inside = intersection(area, PixelRect{0, 0, target->w, target->h});
    if (inside.isEmpty()) {
        return;
    }
    SoftwareRasterizer raster(target, inside);
    for (std::size_t i = first; i < std::min(last, _batches.size()); ++i) {
        const Batch& batch = _batches[i];
        if (intersection(batch.bounds, inside).isEmpty()) {
            continue;
        }
        const SDL_Surface* pixels = batch.texture ? batch.texture->getSurface() : nullptr;
        if (batch.texture && !pixels) {
            continue;  // pixels that could not be made again: the picture draws nothing
        }
        raster.fillTriangles(_corners.data() + 3 * batch.first, batch.count, pixels, batch.blend,
                             batch.clip);
    }
}

void DrawList::cachePicturesAhead(std::size_t first, std::size_t last,
                                  const PixelRect& area) const {
    // More than a core's cache would only push out what was asked for first.
    constexpr long long kMostTexels = 64 * 1024;
    for (std::size_t i = first; i < std::min(last, _batches.size()); ++i) {
        const Batch& batch = _batches[i];
        const SDL_Surface* picture = batch.texture ? batch.texture->getSurface() : nullptr;
        if (!picture || intersection(batch.bounds, area).isEmpty()) {
            continue;
        }
        // One rectangle gathers what all of the batch's triangles read, so the limit below applies
        // to the batch as a whole, including texels between them.
        PixelRect read;
        for (std::size_t t = batch.first; t < batch.first + batch.count; ++t) {
            PixelRect texels = texelsRead(_corners.data() + 3 * t, area, *picture);
            if (!texels.isEmpty()) {
                read = read.isEmpty() ? texels : unionOf(read, texels);
            }
        }
        // A region of 256 by 256 is exactly 65536 texels and still goes; anything larger is
        // skipped whole rather than in part.
        if (!read.isEmpty() && areaOf(read) <= kMostTexels) {
            cacheRowsAhead(picture, read, CacheUse::Read);
        }
    }
}

std::size_t DrawList::sharedPrefix(const DrawList& other) const {
    std::size_t n = 0;
    while (n < _batches.size() && n < other._batches.size() &&
           _batches[n].fingerprint == other._batches[n].fingerprint) {
        ++n;
    }
    return n;
}

bool DrawList::rejoin(const DrawList& before, std::size_t& here, std::size_t& there,
                      std::size_t most) const {
    const std::size_t hereEnd = std::min(_batches.size(), here + most + 1);
    const std::size_t thereEnd = std::min(before._batches.size(), there + most + 1);
    std::size_t bestHere = 0, bestThere = 0, bestSkip = 2 * most + 1;
    for (std::size_t i = here; i < hereEnd; ++i) {
        for (std::size_t j = there; j < thereEnd && (i - here) + (j - there) < bestSkip; ++j) {
            if (_batches[i].fingerprint == before._batches[j].fingerprint) {
                bestHere = i, bestThere = j, bestSkip = (i - here) + (j - there);
            }
        }
    }
    if (bestSkip > 2 * most) {
        return false;
    }
    here = bestHere, there = bestThere;
    return true;
}

void DrawList::addBounds(std::size_t first, std::size_t last, ChangedArea& area) const {
    for (std::size_t i = first; i < last; ++i) {
        area.add(_batches[i].bounds);
    }
}

bool DrawList::followPrefix(const DrawList& before, std::size_t count, std::size_t most,
                            std::size_t& end, ChangedArea& parted) const {
    // A batch touches nothing outside its bounds, so outside those of the batches passed over
    // both lists draw the same batches in the same order.
    std::size_t here = 0, there = 0;
    while (there < count) {
        if (here < _batches.size() &&
            _batches[here].fingerprint == before._batches[there].fingerprint) {
            ++here, ++there;
            continue;
        }
        std::size_t nextHere = here, nextThere = there;
        if (!rejoin(before, nextHere, nextThere, most) || nextThere > count) {
            return false;
        }
        addBounds(here, nextHere, parted);
        before.addBounds(there, nextThere, parted);
        here = nextHere, there = nextThere;
    }
    end = here;
    return true;
}

std::size_t DrawList::sharedPastDetour(const DrawList& before, std::size_t most,
                                       long long mostPixels) const {
    const std::size_t shared = sharedPrefix(before);
    std::size_t here = shared, there = shared;
    if (!rejoin(before, here, there, most)) {
        return shared;
    }
    ChangedArea parted;
    addBounds(shared, here, parted);
    before.addBounds(shared, there, parted);
    if (parted.pixels() > mostPixels) {
        return shared;
    }
    const std::size_t resumed = here;
    while (here < _batches.size() && there < before._batches.size() &&
           _batches[here].fingerprint == before._batches[there].fingerprint) {
        ++here, ++there;
    }
    // Worth passing over only when more stays put above the change than below it: a button
    // under a board's cells, not a character at the top of the list.
    return here - resumed > shared ? here : shared;
}

PixelRect DrawList::touchedBy(std::size_t first, std::size_t last) const {
    PixelRect all;
    for (std::size_t i = first; i < std::min(last, _batches.size()); ++i) {
        // The first box is taken as it is, because a union with the empty start would pull in its
        // corner. An empty range gives an empty rectangle.
        all = all.isEmpty() ? _batches[i].bounds : unionOf(all, _batches[i].bounds);
    }
    return all;
}

// Counted without regard to sharedPrefix: two equal lists of three give 3 from both, so a caller
// that uses both has to keep their sum within the shorter list. For A, B, C, D against A, B, X, D
// the prefix is 2 and the suffix 1.
std::size_t DrawList::sharedSuffix(const DrawList& other) const {
    std::size_t n = 0;
    while (n < _batches.size() && n < other._batches.size() &&
           _batches[_batches.size() - 1 - n].fingerprint ==
               other._batches[other._batches.size() - 1 - n].fingerprint) {
        ++n;
    }
    return n;
}

}  // namespace engine
