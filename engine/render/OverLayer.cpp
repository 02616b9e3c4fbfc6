/*
 * Finds out what a frame's top batches do to each tile by drawing them twice, over transparent
 * black and over opaque white, and comparing the pixels. build() limits that work to the tiles the
 * batches can touch and keeps a copy of the list with the result. split() then reads the tile
 * kinds to cut a rectangle into horizontal bands. A count of zero means that nothing is held, and
 * split() then returns no pieces.
 */
#include "engine/render/OverLayer.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// A frame-sized scratch picture whose pixels are only ever written inside `region`: its memory
// is left as the allocator gives it, so pages outside the region are never touched.
class Scratch {
  public:
    // SDL only borrows this memory, so the surface must go before the array. The destructor's body
    // frees it, and the members are released after that.
    Scratch(int width, int height)
        : _pixels(new Uint32[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]),
          _surface(SDL_CreateRGBSurfaceWithFormatFrom(_pixels.get(), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_ABGR8888)) {}
    ~Scratch() { SDL_FreeSurface(_surface); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    SDL_Surface* get() const { return _surface; }

  private:
    // Declared before the surface because members are initialised in this order and the surface
    // needs the pointer.
    std::unique_ptr<Uint32[]> _pixels;
    SDL_Surface* _surface;
};

// The top batches drawn inside `region` over a fill of one value.
bool drawOver(const DrawList& list, std::size_t first, const PixelRect& region, Uint32 fill,
              SDL_Surface* target) {
    if (!target) {
        return false;
    }
    SDL_Rect rect{region.x, region.y, region.w, region.h};
    // Scratch memory starts with arbitrary values, so the region has to be filled before anything
    // blends over it.
    SDL_FillRect(target, &rect, fill);
    list.paintRange(first, list.size(), target, region);
    return true;
}

const Uint32* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                           y * surface->pitch);
}

}  // namespace

void OverLayer::build(const DrawList& list, std::size_t first, int width, int height) {
    // Dropping first means that each early return leaves an empty layer, not the previous one.
    drop();
    if (first >= list.size() || width <= 0 || height <= 0) {
        return;
    }
    _columns = (width + kTile - 1) / kTile;
    _rows = (height + kTile - 1) / kTile;
    // Only the tiles the top batches can touch are drawn and compared; the others are clear.
    // The region is whole tiles (cut only by the frame's edge).
    const PixelRect touched = list.touchedBy(first, list.size());
    // Rounds outwards to whole tiles: a touched span from x 20 to 50 becomes 16 to 64. A tile
    // compared only in part could be called hiding when its other pixels are not.
    const int x0 = std::max(0, touched.x) / kTile * kTile;
    const int y0 = std::max(0, touched.y) / kTile * kTile;
    const int x1 = std::min(width, (touched.x + touched.w + kTile - 1) / kTile * kTile);
    const int y1 = std::min(height, (touched.y + touched.h + kTile - 1) / kTile * kTile);
    _tiles.assign(static_cast<std::size_t>(_columns * _rows), Kind::Clear);
    if (x0 < x1 && y0 < y1) {
        const PixelRect region{x0, y0, x1 - x0, y1 - y0};
        Scratch overBlack(width, height), overWhite(width, height);
        if (!drawOver(list, first, region, 0x00000000u, overBlack.get()) ||
            !drawOver(list, first, region, 0xffffffffu, overWhite.get())) {
            // The count is still 0 from drop(), so a failed surface leaves the layer empty.
            _tiles.clear();
            return;
        }
        classify(overBlack.get(), overWhite.get(), region);
    }
    // Stored last, once the tiles are known; a count above zero tells split() that the tiles are
    // valid.
    _list = list;
    _count = list.size() - first;
    _width = width;
    _height = height;
}

void OverLayer::classify(const SDL_Surface* overBlack, const SDL_Surface* overWhite,
                         const PixelRect& region) {
    // Each tile is taken to hide until one of its pixels differs between the two drawings.
    std::vector<bool> hides(_tiles.size(), true);
    for (int y = region.y; y < region.y + region.h; ++y) {
        const Uint32* black = rowOf(overBlack, y);
        const Uint32* white = rowOf(overWhite, y);
        const int rowStart = (y / kTile) * _columns;
        for (int x = region.x; x < region.x + region.w; ++x) {
            auto tile = static_cast<std::size_t>(rowStart + x / kTile);
            // Any colour or alpha left over transparent black rules out Clear. Blends is
            // provisional here, as the last loop may raise it to Hides.
            if (black[x] != 0) {
                _tiles[tile] = Kind::Blends;
            }
            // An untouched pixel stays 0 in one drawing and white in the other, so a clear tile
            // never counts as hiding. An opaque black pixel is the same in both, and nonzero
            // through its alpha.
            if (black[x] != white[x]) {
                hides[tile] = false;
            }
        }
    }
    // The region is whole tiles, so every tile it holds was compared in full; outside it the
    // top batches touch nothing.
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        int column = static_cast<int>(i) % _columns, row = static_cast<int>(i) / _columns;
        // Tiles outside the region were not compared and still have their starting value in hides,
        // so without this test they would all become Hides.
        bool inside = column * kTile >= region.x && row * kTile >= region.y &&
                      column * kTile < region.x + region.w && row * kTile < region.y + region.h;
        if (inside && hides[i]) {
            _tiles[i] = Kind::Hides;
        }
    }
}

void OverLayer::drop() {
    // The sizes stay as they were; the zero count is what keeps split() from using them.
    _count = 0;
    _tiles.clear();
    _list.clear();
}

std::vector<OverLayer::Piece> OverLayer::split(const PixelRect& area) const {
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.w, _width), y1 = std::min(area.y + area.h, _height);
    std::vector<Piece> pieces;
    if (_count == 0 || x0 >= x1 || y0 >= y1) {
        return pieces;
    }
    // Bands follow the tile grid but are cut to the area: y 10 to 40 gives rows 10 to 16, 16 to 32
    // and 32 to 40.
    for (int row = y0 / kTile; row * kTile < y1; ++row) {
        bool clear = true, hides = true;
        for (int column = x0 / kTile; column * kTile < x1; ++column) {
            clear = clear && kindAt(column, row) == Kind::Clear;
            hides = hides && kindAt(column, row) == Kind::Hides;
        }
        // A row that mixes clear and hiding tiles is neither as a whole, so it counts as Blends.
        Kind kind = clear ? Kind::Clear : hides ? Kind::Hides : Kind::Blends;
        int top = std::max(y0, row * kTile), bottom = std::min(y1, (row + 1) * kTile);
        if (!pieces.empty() && pieces.back().kind == kind) {
            // The band keeps its top and only grows: if the first two rows above agree, they
            // become one piece from 10 with height 22.
            pieces.back().rect.h = bottom - pieces.back().rect.y;
        } else {
            pieces.push_back(Piece{PixelRect{x0, top, x1 - x0, bottom - top}, kind});
        }
    }
    return pieces;
}

}  // namespace engine
