#include "engine/render/WindowSystemWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace engine {

WindowSystemWatch::WindowSystemWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return;
    }
    _display = info.info.x11.display;
    _socket = ConnectionNumber(_display);
}

bool WindowSystemWatch::mayHaveInput() const {
    if (_display == nullptr) {
        return true;
    }
    // Events Xlib read while waiting for a reply sit in its queue, not in the socket.
    if (XEventsQueued(_display, QueuedAlready) > 0) {
        return true;
    }
    pollfd connection{_socket, POLLIN, 0};
    // An error or a hang-up is for SDL's own read to find and report.
    return poll(&connection, 1, 0) != 0;
}

}  // namespace engine
