// The event pump on a real X server (an Xvfb the test starts): while the window system is quiet
// the pump may leave SDL's look at it for a few frames, but whatever the window system sends
// must still be read by the very next poll, wherever it waits (the socket, or Xlib's queue
// after a round trip read it there).
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/render/SdlEventPump.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/WindowSystemWatch.h"
#include "tests/support/Xvfb.h"

namespace {

// What a window manager sends when the player closes the window.
void askToClose(Display* other, Window window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    XSendEvent(other, window, False, NoEventMask, &close);
    XSync(other, False);
}

TEST(WindowInputTest, WhatTheWindowSystemSendsIsReadByTheNextPollWhereverItWaits) {
    tessaro::testing::Xvfb server;
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb to start";
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // SDL's X11 video asks D-Bus about the screen saver; with no session bus named, libdbus
    // would start one through the X server (and keep what it read). The test needs none.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        engine::SdlWindow window;
        ASSERT_TRUE(window.open("input", 64, 64));
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window.get(), &info));
        Display* other = XOpenDisplay(server.display().c_str());
        ASSERT_NE(other, nullptr);

        engine::WindowSystemWatch watch(window.get());
        ASSERT_TRUE(watch.canTell());
        int closes = 0;
        engine::SdlEventPump pump;
        pump.setHooks({.quit = [&] { ++closes; },
                       .toggleFullscreen = nullptr,
                       .resized = nullptr,
                       .exposed = nullptr,
                       .renderReset = nullptr});
        // Mapping and exposing the window come first; then the connection goes quiet.
        for (int i = 0; i < 50 && (i < 5 || watch.mayHaveInput()); ++i) {
            pump.pollAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(watch.mayHaveInput());

        // After every number of quiet polls, an event in the socket and one already read into
        // Xlib's queue by a round trip (as drawing makes) are both read by the next poll.
        int expected = 0;
        for (bool roundTrip : {false, true}) {
            for (int quiet = 0; quiet <= engine::SdlEventPump::kQuietPolls; ++quiet) {
                SCOPED_TRACE(testing::Message()
                             << "round trip " << roundTrip << ", " << quiet << " quiet polls");
                for (int i = 0; i < quiet; ++i) {
                    pump.pollAll(watch, false);
                }
                askToClose(other, info.info.x11.window);
                if (roundTrip) {
                    XSync(info.info.x11.display, False);
                }
                pump.pollAll(watch, false);
                EXPECT_EQ(closes, ++expected);
            }
        }
        XCloseDisplay(other);
    }
    SDL_Quit();
}

}  // namespace
