// SdlWindow: the desktop window itself (an SDL_Window, resizable, high-DPI aware), owned and
// destroyed with this object, and DesktopWindow, what the desktop shell asks of whichever back
// end draws into it (full screen, the pixel ratio for mouse positions, a new size, an exposure).
//
//     engine::SdlWindow window;
//     if (window.open("Kelm_Tessaro", 480, 853)) { ... window.get() ... }
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(SdlWindow&& other) noexcept;
    SdlWindow& operator=(SdlWindow&& other) noexcept;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False (with a log line) when no window can be made; starts SDL's video if needed.
    bool open(const std::string& title, int width, int height);
    void close();
    SDL_Window* get() const { return _window; }
    void toggleFullscreen();
    bool isFullscreen() const;
    // The window's size in points.
    int widthInPoints() const;

  private:
    SDL_Window* _window = nullptr;
};

class DesktopWindow {
  public:
    virtual ~DesktopWindow() = default;
    virtual void toggleFullscreen() = 0;
    // Output pixels per window point (2 on a doubled display); mouse positions scale by it.
    virtual float pixelsPerPoint() const = 0;
    // Reads the output size again (after a resize) and hands it to the Director.
    virtual void refreshFrameSize() = 0;
    // The window system lost the window's pixels (uncovered, restored): show them again.
    virtual void exposed() = 0;
    // The drawing device lost what it held, as when a phone's surface is destroyed: every
    // upload and picture when `deviceLost`, otherwise only what was drawn into offscreen
    // targets. Everything is made again from its source and the next frame drawn whole, the
    // same pixels as before the loss.
    virtual void renderReset(bool deviceLost) = 0;
    // The SDL window itself, for what the shell keeps of it (its size, full screen).
    virtual SDL_Window* sdlWindow() const = 0;
};

}  // namespace engine
