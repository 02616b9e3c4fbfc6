// WindowSystemWatch: whether the window system may have sent the window anything since SDL last
// read its connection, without reading it. On X11 that is a look at the connection's socket and
// at the events Xlib already holds; elsewhere (another window system, no window) it cannot
// tell and always answers yes.
//
//     engine::WindowSystemWatch watch(window);
//     if (watch.mayHaveInput()) { SDL_PumpEvents(); }
#pragma once

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace engine {

class WindowSystemWatch {
  public:
    explicit WindowSystemWatch(SDL_Window* window);

    // True unless the connection is known to be quiet: nothing to read, nothing queued.
    bool mayHaveInput() const;
    bool canTell() const { return _display != nullptr; }
    // The connection's socket, for a sleep that input should end (-1 when it cannot tell).
    int socket() const { return _socket; }

  private:
    ::_XDisplay* _display = nullptr;
    int _socket = -1;
};

}  // namespace engine
