// CacheAhead: asks the caches for memory a frame is about to read or write, all of it at once.
// A game at rest draws a small square every 1/60 s and sleeps in between: the core wakes with
// little of the frame, its layers or the pictures in its caches, and a rasteriser that meets
// each row only when it gets there waits on memory row after row. Asked ahead, the rows arrive
// side by side while the first ones are painted.
//
//     engine::cacheRowsAhead(frame, area, engine::CacheUse::Write);
#pragma once

#include <cstdint>

#include "engine/render/OutputMapping.h"

struct SDL_Surface;

namespace engine {

enum class CacheUse { Read, Write };

// Every cache line of `area` (inside the 32-bit surface) in `surface`.
void cacheRowsAhead(const SDL_Surface* surface, const PixelRect& area, CacheUse use);

}  // namespace engine
