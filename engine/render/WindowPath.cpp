/*
 * Opens the desktop window together with the renderer that draws it. openWindow settles on a back
 * end from the requested path, the DRM devices and, once OpenGL has started, what its renderer
 * reports; surfacePath builds the software one. A window that won't open or a renderer that won't
 * start gives an empty OpenedWindow, with no second attempt on another path.
 */
#include "engine/render/WindowPath.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/SurfaceWindowRenderer.h"
#include "engine/render/WindowRenderer.h"

namespace engine {
namespace {

// A GPU shows itself as a DRM device; without one, OpenGL could only be a software rasteriser.
// Every Android device draws with OpenGL ES, and its DRM devices are closed to apps.
bool hasGpuDevice() {
#ifdef __ANDROID__
    return true;
#else
    std::error_code error;
    // With an error code passed in, a missing /dev/dri yields an empty range rather than an
    // exception, and so counts as no GPU.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
            return true;
        }
    }
    return false;
#endif
}

OpenedWindow surfacePath(const std::string& title, int width, int height, const char* why) {
    SdlWindow window;
    if (!window.open(title, width, height)) {
        return {};
    }
    auto renderer = std::make_unique<SurfaceWindowRenderer>(std::move(window));
    if (!renderer->start()) {
        return {};
    }
    log("Window: drawing changed rectangles in software (%s)", why);
    OpenedWindow opened;
    // Taken before the move, which leaves renderer null. The pointer owns nothing and is good only
    // while the renderer lives.
    opened.window = renderer.get();
    opened.renderer = std::move(renderer);
    return opened;
}

}  // namespace

std::optional<WindowPath> windowPathNamed(const std::string& name) {
    if (name == "auto") {
        return WindowPath::Automatic;
    }
    if (name == "software") {
        return WindowPath::Software;
    }
    if (name == "accelerated") {
        return WindowPath::Accelerated;
    }
    return std::nullopt;
}

OpenedWindow openWindow(const std::string& title, int width, int height, WindowPath path) {
    if (path == WindowPath::Software) {
        return surfacePath(title, width, height, "asked for");
    }
    if (path == WindowPath::Automatic && !hasGpuDevice()) {
        return surfacePath(title, width, height, "no GPU device");
    }
    SdlWindow window;
    if (!window.open(title, width, height)) {
        return {};
    }
    auto renderer = std::make_unique<WindowRenderer>(std::move(window));
    if (!renderer->start()) {
        return {};
    }
    // Only the automatic choice is reconsidered here; a forced accelerated path keeps OpenGL even
    // when the CPU rasterises it.
    if (path == WindowPath::Automatic && renderer->isSoftwareRasterised()) {
        // Copied out first, because the renderer that answers is gone by the time the reason is
        // logged.
        std::string why = "no GPU: " + renderer->drawingWith();
        renderer.reset();  // its window goes with it; the software path opens its own
        return surfacePath(title, width, height, why.c_str());
    }
    log("Window: drawing whole frames with %s", renderer->drawingWith().c_str());
    OpenedWindow opened;
    opened.window = renderer.get();
    opened.renderer = std::move(renderer);
    return opened;
}

}  // namespace engine
