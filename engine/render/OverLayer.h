// OverLayer: what the batches that stay put at the top of a frame (a shelf in front of a
// character, the frame around a board) do to each square tile of the window: nothing at all
// (their pixels there are clear), hide whatever lies below (opaque there), or blend with it. A
// changed rectangle under them then skips the rows of tiles they hide, whose pixels cannot
// change, and leaves them out where they are clear.
//
// A tile hides what lies below when the top batches drawn over transparent black and over opaque
// white give the same pixels: each blend is a rising function of what lies below, channel by
// channel, so equal ends mean the same result over anything. It is clear when drawn over
// transparent black nothing but transparent black comes out: any blend that adds colour or
// covers leaves colour or alpha behind.
//
//     over.build(list, first, width, height);    // list's batches [first, size) are the top
//     for (auto& [rect, kind] : over.split(area)) { ... }
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Surface;

namespace engine {

class OverLayer {
  public:
    enum class Kind : std::uint8_t { Clear, Hides, Blends };
    struct Piece {
        PixelRect rect;
        Kind kind;
    };
    static constexpr int kTile = 16;

    // Classifies the tiles of a `width` × `height` frame under `list`'s batches from `first` on.
    void build(const DrawList& list, std::size_t first, int width, int height);
    void drop();
    // The top batches it was built from, as many as it holds (0: none).
    std::size_t count() const { return _count; }
    const DrawList& list() const { return _list; }

    // `area` (inside the frame) cut into bands a row of tiles high, or more where rows agree:
    // a band is clear or hidden when every tile of it in `area` is, and blends otherwise. Bands
    // across the whole rectangle keep each piece worth the rasteriser's setting up.
    std::vector<Piece> split(const PixelRect& area) const;

  private:
    // Sets the kinds of the tiles in `region` (whole tiles) from the top batches drawn there over
    // black and over white.
    void classify(const SDL_Surface* overBlack, const SDL_Surface* overWhite,
                  const PixelRect& region);
    Kind kindAt(int column, int row) const {
        return _tiles[static_cast<std::size_t>(row * _columns + column)];
    }

    DrawList _list;
    std::size_t _count = 0;
    int _width = 0, _height = 0, _columns = 0, _rows = 0;
    std::vector<Kind> _tiles;
};

}  // namespace engine
