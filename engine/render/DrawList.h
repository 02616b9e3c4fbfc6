// DrawList: one frame's drawing as the software window keeps it. Each batch holds its triangles
// in output pixels, its picture, blend and clip, the pixel rectangle it can touch and a
// fingerprint of all of that. A list holds no picture alive (a screen's pictures must be free to
// go): its pictures are read only while the frame that made it is drawn; afterwards the list
// serves for comparing only, and pictures are told apart by serial number, never by address.
// Comparing a frame's list with the one shown before tells which rectangles of the window can
// differ; painting a list inside such a rectangle gives there exactly the pixels a whole frame
// would.
//
//     next.add(texture, blend, clip, corners);        // for every batch of the frame
//     ChangedArea changed = next.changedSince(shown);
//     for (const PixelRect& r : changed.rects()) next.paint(frame, r, next.size());
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/OutputMapping.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Texture2D.h"

struct SDL_Surface;

namespace engine {

// Rectangles that need repainting, merged where one rectangle costs little more than two, and
// into one when they grow too many to be worth walking the list for each.
class ChangedArea {
  public:
    static constexpr std::size_t kMostRects = 32;

    void add(const PixelRect& rect);
    const std::vector<PixelRect>& rects() const { return _rects; }
    bool empty() const { return _rects.empty(); }
    long long pixels() const;

  private:
    std::vector<PixelRect> _rects;
};

class DrawList {
  public:
    void clear();
    // `corners`: three a triangle, in order, as OutputMapping::toRasterCorners gives them.
    // `before`, the list shown last: a batch the same as the one in its place there takes that
    // one's fingerprint and bounds instead of working them out again (a frame at rest is
    // mostly such batches).
    void add(const Texture2D* texture, BlendMode blend, const PixelRect& clip,
             const std::vector<RasterVertex>& corners, const DrawList* before = nullptr);
    std::size_t size() const { return _batches.size(); }
    const Texture2D* textureOf(std::size_t batch) const { return _batches[batch].texture; }
    // Whether a batch from `first` on draws `texture`.
    bool drawsWith(const Texture2D* texture, std::size_t first) const {
        return std::any_of(_batches.begin() + static_cast<std::ptrdiff_t>(first), _batches.end(),
                           [texture](const Batch& b) { return b.texture == texture; });
    }

    // Where this frame can differ from `before` (drawn on a surface of `size`): the batches that
    // appeared, went, or changed their place in the drawing order.
    ChangedArea changedSince(const DrawList& before) const;
    // Clears `area` to the letterbox black and draws the batches before `last` that touch it,
    // only there.
    void paint(SDL_Surface* target, const PixelRect& area, std::size_t last) const;
    // Draws the batches [first, last) that touch `area` over what `target` holds there.
    void paintRange(std::size_t first, std::size_t last, SDL_Surface* target,
                    const PixelRect& area) const;
    // Asks the caches for the picture texels batches [first, last) will read inside `area` (see
    // CacheAhead), before painting there.
    void cachePicturesAhead(std::size_t first, std::size_t last, const PixelRect& area) const;
    // How many leading batches this list and `other` share, the same and in the same order.
    std::size_t sharedPrefix(const DrawList& other) const;
    // Follows the first `count` batches of `before` through this list, passing over short
    // stretches where the two part (at most `most` batches on either side each): true with
    // `end`, where those batches end here, and `parted`, what the batches passed over can
    // touch; false when the two part for longer. Painting this list's first `end` batches
    // differs from painting `before`'s first `count` only inside `parted`.
    bool followPrefix(const DrawList& before, std::size_t count, std::size_t most, std::size_t& end,
                      ChangedArea& parted) const;
    // How many leading batches go on the same as in `before` past the first short stretch where
    // the two part (as followPrefix passes it over, touching at most `mostPixels`, with more
    // batches alike above it than below): the shared prefix when there is no such stretch.
    std::size_t sharedPastDetour(const DrawList& before, std::size_t most,
                                 long long mostPixels) const;
    // The smallest rectangle holding every pixel batches [first, last) can touch (empty if none).
    PixelRect touchedBy(std::size_t first, std::size_t last) const;
    // How many trailing batches they share likewise.
    std::size_t sharedSuffix(const DrawList& other) const;

  private:
    struct Batch {
        const Texture2D* texture = nullptr;  // valid while its frame is drawn
        std::uint64_t serial = 0;            // the texture's (0: none)
        BlendMode blend = BlendMode::Normal;
        PixelRect clip;
        PixelRect bounds;
        std::size_t first = 0, count = 0;  // triangles in _corners
        std::uint64_t fingerprint = 0;
    };
    // The batch at `index`, if it is made of the same picture, blend, clip and corners.
    const Batch* sameAs(std::size_t index, const Batch& batch,
                        const std::vector<RasterVertex>& corners) const;

    // Where this list (from `here`) and `before` (from `there`), parted there, next hold the
    // same batch, passing over the fewest batches: false when that takes more than `most` on
    // either side.
    bool rejoin(const DrawList& before, std::size_t& here, std::size_t& there,
                std::size_t most) const;
    // Adds what batches [first, last) can touch to `area`.
    void addBounds(std::size_t first, std::size_t last, ChangedArea& area) const;

    std::vector<Batch> _batches;
    std::vector<RasterVertex> _corners;
};

}  // namespace engine
