// WindowMemory: the window's size and whether it was full screen, kept from one run of the
// desktop program to the next in a small text file of the writable directory ("window.txt",
// one line such as "600x900 windowed" or "600x900 fullscreen"). The size is the windowed one
// even while full screen, so leaving full screen gives the player back the window they had.
//
//     WindowMemory memory(writablePath + WindowMemory::kFileName);
//     WindowPlacement placement = memory.load().value_or(WindowPlacement{480, 853, false});
//     memory.save({600, 900, true});
#pragma once

#include <optional>
#include <string>

namespace tessaro::desktop {

struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
    // Shrunk to fit a screen of that size, keeping its aspect; as it is when it fits already.
    WindowPlacement fittedInto(int screenWidth, int screenHeight) const;
};

class WindowMemory {
  public:
    static constexpr const char* kFileName = "window.txt";

    explicit WindowMemory(std::string path) : _path(std::move(path)) {}

    // Whether the file is there at all (damaged or not).
    bool exists() const;
    // Nothing when the file is missing; nothing, with a log line, when it holds no placement
    // a window can take (a size beyond any screen is a damaged file, not a wish).
    std::optional<WindowPlacement> load() const;
    // False, with a log line, when the file cannot be written.
    bool save(const WindowPlacement& placement) const;

  private:
    std::string _path;
};

}  // namespace tessaro::desktop
