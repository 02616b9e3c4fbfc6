/*
 * Creates a temporary folder on construction, writes text and pictures into it on request, and
 * deletes it with its contents on destruction. The paths it hands out are therefore good only
 * while the object lives.
 */
#include "tests/ui/UiFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <random>

namespace tessaro::testing {

UiFiles::UiFiles() {
    // Creating a folder that already exists is no error here, so the two random numbers in the
    // name are what keeps tests running side by side apart.
    std::random_device seed;
    _dir = std::filesystem::temp_directory_path() /
           ("tessaro-ui-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(_dir);
}

UiFiles::~UiFiles() {
    // With an error code to fill, remove_all reports a failed deletion there instead of throwing
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

std::string UiFiles::path(const std::string& name) const {
    return (_dir / name).string();
}

std::string UiFiles::write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((_dir / name).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
}

std::string UiFiles::writePicture(const std::string& name, int width, int height) const {
    std::filesystem::create_directories((_dir / name).parent_path());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    IMG_SavePNG(surface, path(name).c_str());
    SDL_FreeSurface(surface);
    return path(name);
}

}  // namespace tessaro::testing
