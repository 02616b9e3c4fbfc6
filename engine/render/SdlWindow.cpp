#include "engine/render/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <optional>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

SdlWindow::~SdlWindow() {
    close();
}

SdlWindow::SdlWindow(SdlWindow&& other) noexcept : _window(std::exchange(other._window, nullptr)) {}

SdlWindow& SdlWindow::operator=(SdlWindow&& other) noexcept {
    // Without this test a self-move would destroy the window it is meant to keep.
    if (this != &other) {
        close();
        _window = std::exchange(other._window, nullptr);
    }
    return *this;
}

bool SdlWindow::open(const std::string& title, int width, int height) {
    close();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlWindow: no video: %s", SDL_GetError());
        return false;
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        log("SdlWindow: no window: %s", SDL_GetError());
        return false;
    }
    return true;
}

void SdlWindow::close() {
    if (_window) {
        SDL_DestroyWindow(std::exchange(_window, nullptr));
    }
}

namespace {

// The size the X server gives the window, which SDL may not know: asked for full screen, SDL
// takes the screen's size for the window's at once, whether or not a window manager grants it.
// Nothing on another window system, where SDL's own size is all there is to go by.
std::optional<std::pair<int, int>> sizeOnTheServer(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr) {
        return std::nullopt;
    }
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
        return std::nullopt;
    }
    return std::pair{attributes.width, attributes.height};
}

// Whether the window really covers the screen SDL thinks it does. SDL has already given a
// window manager a moment to grant it; without one nothing ever moves, and a little more of
// a wait says so.
bool fullscreenTook(SDL_Window* window) {
    constexpr Uint32 kPatienceMs = 50;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const Uint64 until = SDL_GetTicks64() + kPatienceMs;
    for (;;) {
        const auto real = sizeOnTheServer(window);
        if (!real || *real == std::pair{width, height}) {
            return true;
        }
        if (SDL_GetTicks64() >= until) {
            return false;
        }
        SDL_Delay(10);
    }
}

}  // namespace

void SdlWindow::toggleFullscreen() {
    if (!_window) {
        return;
    }
    if (isFullscreen()) {
        SDL_SetWindowFullscreen(_window, 0);
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (isFullscreen() && !fullscreenTook(_window)) {
        // Drawn for the screen in a window that kept its size, only a slice would show: the
        // window stays as it is, and SDL is told so.
        log("Window: the window system kept the window at its size; it stays windowed");
        SDL_SetWindowFullscreen(_window, 0);
        SDL_SetWindowSize(_window, width, height);
    }
}

bool SdlWindow::isFullscreen() const {
    // In SDL this flag includes the bit of SDL_WINDOW_FULLSCREEN, so either kind of full screen
    // counts.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int SdlWindow::widthInPoints() const {
    int w = 0, h = 0;
    if (_window) {
        SDL_GetWindowSize(_window, &w, &h);
    }
    return w;
}

}  // namespace engine
