/*
 * Turns the command line into settings, stopping at the first mistake. parse walks the arguments
 * once: a flag sets a bool, while an option with a value takes the next argument through a small
 * helper, and --window goes on to parseWindow. On failure the reason is in error and the settings
 * read before it stay changed, so the caller must go by the result. A repeated option keeps its
 * last value.
 */
#include "app/desktop/DesktopOptions.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render/WindowPath.h"

namespace tessaro::desktop {

const char* DesktopOptions::usage() {
    return "usage: kelm-tessaro [--headless] [--fixed-step] [--seed N] [--script FILE]\n"
           "                    [--screenshot-dir DIR] [--assets DIR] [--data DIR] [--offline]\n"
           "                    [--window WxH] [--renderer auto|software|accelerated] [--verbose]";
}

bool DesktopOptions::parseWindow(const std::string& text, std::string& error) {
    int width = 0, height = 0;
    // The last field catches trailing text: "720x1560" fills three fields and passes, while
    // "720x1560p" fills four and "720x" two, and both are refused.
    char x = 0, rest = 0;
    // "720x1560": two whole numbers; a frame beyond any screen is a typing slip.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
        width < kSmallestWindow || height < kSmallestWindow || width > kLargestWindow ||
        height > kLargestWindow) {
        error = "--window needs WxH, each from " + std::to_string(kSmallestWindow) + " to " +
                std::to_string(kLargestWindow) + " (e.g. 768x1024)";
        return false;
    }
    // Written only after all checks, so a refused text leaves the size as it was. windowChosen
    // makes the shell skip the remembered window.
    windowWidth = width;
    windowHeight = height;
    windowChosen = true;
    return true;
}

bool DesktopOptions::parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option. The next
            // argument is taken as it stands, even one that begins with dashes.
            out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--headless") {
            headless = true;
        } else if (option == "--fixed-step") {
            fixedStep = true;
        } else if (option == "--offline") {
            offline = true;
        } else if (option == "--verbose") {
            verbose = true;
        } else if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--seed") {
            if (!value(text)) {
                return false;
            }
            char* end = nullptr;
            unsigned long n = std::strtoul(text.c_str(), &end, 10);
            // For "12a" the end pointer stops at the a. Empty text leaves it on the terminator, so
            // that case needs its own test.
            if (text.empty() || *end != '\0') {
                error = "--seed needs a whole number";
                return false;
            }
            seed = static_cast<unsigned>(n);
        } else if (option == "--script") {
            if (!value(script)) {
                return false;
            }
        } else if (option == "--screenshot-dir") {
            if (!value(screenshotDir)) {
                return false;
            }
        } else if (option == "--assets") {
            if (!value(assets)) {
                return false;
            }
        } else if (option == "--window") {
            if (!value(text) || !parseWindow(text, error)) {
                return false;
            }
        } else if (option == "--renderer") {
            if (!value(renderer)) {
                return false;
            }
            if (!engine::windowPathNamed(renderer)) {
                error = "--renderer takes auto, software or accelerated";
                return false;
            }
        } else if (option == "--data") {
            if (!value(data)) {
                return false;
            }
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    // Nothing would ever end such a run: no window to close, and frames as fast as they go.
    if (headless && fixedStep && script.empty() && !help) {
        // A request for help is exempt, and so is either flag without the other.
        error = "--headless --fixed-step needs a --script to play (it would run for ever)";
        return false;
    }
    return true;
}

}  // namespace tessaro::desktop
