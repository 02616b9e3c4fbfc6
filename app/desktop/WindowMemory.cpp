/*
 * Keeps the window's size and mode in a one-line text file, and shrinks a size that a screen
 * cannot hold. What save writes is the form load parses, so the two must change together. File
 * errors come back as false or an empty optional, not as exceptions from the filesystem calls.
 */
#include "app/desktop/WindowMemory.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/desktop/DesktopOptions.h"
#include "engine/base/Log.h"

namespace tessaro::desktop {

WindowPlacement WindowPlacement::fittedInto(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || (width <= screenWidth && height <= screenHeight)) {
        return *this;
    }
    // Whole numbers throughout: the side that limits takes the screen's length exactly.
    const long long wide = static_cast<long long>(width) * screenHeight;
    // Cross products compare the two aspects without division; 1000x2000 on an 800x1000 screen
    // gives 1,000,000 against 1,600,000, so height limits and the result is 500x1000.
    const long long high = static_cast<long long>(height) * screenWidth;
    WindowPlacement fitted = *this;
    if (wide >= high) {
        fitted.width = screenWidth;
        // A very thin window would round down to 0 here: 5000x1 on 1000x1000 gives 1000 / 5000.
        fitted.height = std::max(1, static_cast<int>(high / width));
    } else {
        fitted.height = screenHeight;
        fitted.width = std::max(1, static_cast<int>(wide / height));
    }
    return fitted;
}

bool WindowMemory::exists() const {
    std::error_code ignored;
    return std::filesystem::exists(_path, ignored);
}

std::optional<WindowPlacement> WindowMemory::load() const {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(_path, ignored)) {
        return std::nullopt;
    }
    std::ifstream in(_path);
    std::string line;
    std::getline(in, line);
    WindowPlacement placement;
    char x = 0;
    std::string how;
    std::istringstream words(line);
    // An empty or unreadable file leaves the line empty and fails here too. Text after the mode
    // word is ignored.
    if ((words >> placement.width >> x >> placement.height >> how) && x == 'x' &&
        (how == "windowed" || how == "fullscreen") &&
        placement.width >= DesktopOptions::kSmallestWindow &&
        placement.height >= DesktopOptions::kSmallestWindow &&
        placement.width <= DesktopOptions::kLargestWindow &&
        placement.height <= DesktopOptions::kLargestWindow) {
        placement.fullscreen = how == "fullscreen";
        return placement;
    }
    engine::log("Window: %s holds no window size; the window opens at its first size",
                _path.c_str());
    return std::nullopt;
}

bool WindowMemory::save(const WindowPlacement& placement) const {
    // Written beside and moved over: a run killed mid-write leaves the old line, not half one.
    const std::string fresh = _path + ".new";
    {
        // The block closes the stream before the rename.
        std::ofstream out(fresh, std::ios::trunc);
        out << placement.width << 'x' << placement.height << ' '
            << (placement.fullscreen ? "fullscreen" : "windowed") << '\n';
        // A failed open or write leaves the stream failed, so this one check covers them as well
        // as the flush.
        if (!out.flush()) {
            engine::log("Window: cannot write %s", fresh.c_str());
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(fresh, _path, failed);
    if (failed) {
        engine::log("Window: cannot keep the window's size in %s", _path.c_str());
        return false;
    }
    return true;
}

}  // namespace tessaro::desktop
