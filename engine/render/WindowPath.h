// WindowPath: which back end draws the desktop window, chosen once at start-up and logged.
// Where a GPU rasterises, the accelerated path draws whole frames through it; where the pixels
// would be made by the CPU anyway (no GPU device, or OpenGL answered by Mesa's llvmpipe, as
// under Xvfb), the software path redraws only what changed. A choice may be forced
// ("--renderer software" or "--renderer accelerated").
//
//     engine::OpenedWindow opened = engine::openWindow("Kelm_Tessaro", 480, 853, path);
//     if (opened.renderer) { window = opened.window;
//     director->setRenderer(std::move(opened.renderer)); }
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {

class DesktopWindow;
class Renderer;

enum class WindowPath { Automatic, Software, Accelerated };

// "auto", "software" or "accelerated"; nothing for another word.
std::optional<WindowPath> windowPathNamed(const std::string& name);

struct OpenedWindow {
    std::unique_ptr<Renderer> renderer;  // null when no window could be opened
    DesktopWindow* window = nullptr;     // the same object, seen as a window
};

OpenedWindow openWindow(const std::string& title, int width, int height, WindowPath path);

}  // namespace engine
