#include "engine/render/OverLayer.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The top batches drawn over a frame filled with one value.
Surface drawnOver(const DrawList& list, std::size_t first, int width, int height, Uint32 fill) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!surface) {
        return nullptr;
    }
    SDL_FillRect(surface.get(), nullptr, fill);
    list.paintRange(first, list.size(), surface.get(), PixelRect{0, 0, width, height});
    return surface;
}

const Uint32* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                           y * surface->pitch);
}

}  // namespace

void OverLayer::build(const DrawList& list, std::size_t first, int width, int height) {
    drop();
    if (first >= list.size() || width <= 0 || height <= 0) {
        return;
    }
    Surface overBlack = drawnOver(list, first, width, height, 0x00000000u);
    Surface overWhite = drawnOver(list, first, width, height, 0xffffffffu);
    if (!overBlack || !overWhite) {
        return;
    }
    _columns = (width + kTile - 1) / kTile;
    _rows = (height + kTile - 1) / kTile;
    _tiles.assign(static_cast<std::size_t>(_columns * _rows), Kind::Clear);
    std::vector<bool> hides(_tiles.size(), true);
    for (int y = 0; y < height; ++y) {
        const Uint32* black = rowOf(overBlack.get(), y);
        const Uint32* white = rowOf(overWhite.get(), y);
        for (int x = 0; x < width; ++x) {
            auto tile = static_cast<std::size_t>((y / kTile) * _columns + x / kTile);
            if (black[x] != 0) {
                _tiles[tile] = Kind::Blends;
            }
            if (black[x] != white[x]) {
                hides[tile] = false;
            }
        }
    }
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        if (hides[i]) {
            _tiles[i] = Kind::Hides;
        }
    }
    _list = list;
    _count = list.size() - first;
    _width = width;
    _height = height;
}

void OverLayer::drop() {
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
    for (int row = y0 / kTile; row * kTile < y1; ++row) {
        bool clear = true, hides = true;
        for (int column = x0 / kTile; column * kTile < x1; ++column) {
            clear = clear && kindAt(column, row) == Kind::Clear;
            hides = hides && kindAt(column, row) == Kind::Hides;
        }
        Kind kind = clear ? Kind::Clear : hides ? Kind::Hides : Kind::Blends;
        int top = std::max(y0, row * kTile), bottom = std::min(y1, (row + 1) * kTile);
        if (!pieces.empty() && pieces.back().kind == kind) {
            pieces.back().rect.h = bottom - pieces.back().rect.y;
        } else {
            pieces.push_back(Piece{PixelRect{x0, top, x1 - x0, bottom - top}, kind});
        }
    }
    return pieces;
}

}  // namespace engine
