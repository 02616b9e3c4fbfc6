// SurfaceWindowCheck: the software window path on SDL's dummy video driver, and the check that
// pins it: what the window shows equals, pixel for pixel, what the offscreen back end draws for
// the running scene at that moment.
//
//     engine::SurfaceWindowRenderer& window = useSurfaceWindow();
//     frames(30);
//     EXPECT_EQ(pixelsUnlikeOffscreen(), 0);
#pragma once

#include "engine/render/SurfaceWindowRenderer.h"

namespace tessaro::testing {

// Opens a window of the Director's frame size and makes its software path the Director's
// renderer; fails the test when SDL offers no window.
engine::SurfaceWindowRenderer& useSurfaceWindow();
// The Director's renderer as the software window (useSurfaceWindow() first).
engine::SurfaceWindowRenderer& surfaceWindow();
// How many pixels of the window's own surface differ from an offscreen drawing of the running
// scene (0 when they are the same picture).
long pixelsUnlikeOffscreen();

}  // namespace tessaro::testing
