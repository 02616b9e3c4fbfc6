/*
 * Walks a rectangle of a surface row by row and hints its cache lines to the processor without
 * changing a pixel; compilers that do not define __GNUC__ get an empty function.
 */
#include "engine/render/CacheAhead.h"

#include <SDL.h>

namespace engine {

void cacheRowsAhead(const SDL_Surface* surface, const PixelRect& area, CacheUse use) {
#if defined(__GNUC__)
    constexpr int kLine = 64;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint8_t* row = pixels + y * surface->pitch;
        // The first byte of each line the area's columns touch, and the last one's too.
        const int first = area.x * 4, last = (area.x + area.w) * 4 - 1;
        // Steps need not fall on line boundaries, so the last one is pulled back to the final
        // byte: columns 10 to 29 span bytes 40 to 119 and are asked for at 40, 104 and 119.
        for (int offset = first; offset <= last + kLine - 1; offset += kLine) {
            const std::uint8_t* at = row + (offset < last ? offset : last);
            if (use == CacheUse::Write) {
                // The builtin needs a constant as its second argument, hence two calls.
                __builtin_prefetch(at, 1);
            } else {
                __builtin_prefetch(at, 0);
            }
        }
    }
#else
    (void)surface, (void)area, (void)use;
#endif
}

}  // namespace engine
