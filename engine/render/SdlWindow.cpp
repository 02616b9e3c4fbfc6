/*
 * Owns at most one SDL window: open() replaces the one held, a move hands it over and leaves the
 * source empty, and the destructor closes it. With no window, the size reads as 0 and toggling
 * full screen does nothing.
 */
#include "engine/render/SdlWindow.h"

#include <SDL.h>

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

void SdlWindow::toggleFullscreen() {
    if (_window) {
        SDL_SetWindowFullscreen(_window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
