/*
 * Installs a software window as the director's renderer and compares its last shown frame with a
 * separate offscreen drawing of the same scene. The comparison visits the scene directly and
 * advances no time, so both pictures should come from the same state; useSurfaceWindow must run
 * first, and a frame must have been shown.
 */
#include "tests/support/SurfaceWindowCheck.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

namespace tessaro::testing {

engine::SurfaceWindowRenderer& useSurfaceWindow() {
    auto* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    engine::SdlWindow window;
    EXPECT_TRUE(window.open("test", static_cast<int>(std::lround(frame.width)),
                            static_cast<int>(std::lround(frame.height))));
    auto renderer = std::make_unique<engine::SurfaceWindowRenderer>(std::move(window));
    EXPECT_TRUE(renderer->start());
    // Taken before the pointer is moved away; the reference stays valid only while the director
    // keeps this renderer.
    auto& shown = *renderer;
    director->setRenderer(std::move(renderer));
    return shown;
}

engine::SurfaceWindowRenderer& surfaceWindow() {
    // The cast is unchecked, so the current renderer must be the one useSurfaceWindow installed.
    return static_cast<engine::SurfaceWindowRenderer&>(
        *engine::Director::getInstance()->getRenderer());
}

long pixelsUnlikeOffscreen() {
    auto* director = engine::Director::getInstance();
    engine::OffscreenRenderer offscreen;
    offscreen.beginFrame();
    if (director->getRunningScene()) {
        director->getRunningScene()->visit(offscreen, engine::AffineTransform::identity(), 0);
    }
    offscreen.endFrame();
    const SDL_Surface* shown = surfaceWindow().shownFrame();
    if (!shown || shown->w != offscreen.getWidth() || shown->h != offscreen.getHeight()) {
        ADD_FAILURE() << "the window's frame and the offscreen one differ in size";
        // No real count is negative, so a caller expecting 0 fails here as well.
        return -1;
    }
    // The window system's own surface (another pixel order) must show the kept frame too.
    SDL_Surface* windowSurface = SDL_GetWindowSurface(surfaceWindow().sdlWindow());
    long unlike = 0;
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            const auto* p = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4;
            engine::Color4B drawn = offscreen.pixelAt(x, y);
            // Alpha is left out; only red, green and blue have to match.
            bool same = p[0] == drawn.r && p[1] == drawn.g && p[2] == drawn.b;
            // Without a window surface, the kept frame alone decides.
            if (same && windowSurface) {
                // Zeroed first because the copy below fills only as many bytes as the format uses:
                // with two bytes per pixel, the other two stay 0.
                Uint32 pixel = 0;
                const auto* w = static_cast<const Uint8*>(windowSurface->pixels) +
                                y * windowSurface->pitch + x * windowSurface->format->BytesPerPixel;
                std::memcpy(&pixel, w, windowSurface->format->BytesPerPixel);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(pixel, windowSurface->format, &r, &g, &b);
                same = r == drawn.r && g == drawn.g && b == drawn.b;
            }
            // A pixel counts once, whichever of the two surfaces differs.
            unlike += same ? 0 : 1;
        }
    }
    return unlike;
}

}  // namespace tessaro::testing
