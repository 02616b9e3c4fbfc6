// DesktopOptions: the desktop program's command line.
//
//     DesktopOptions options;
//     std::string error;
//     if (!options.parse(argc, argv, error)) { std::fprintf(stderr, "%s\n", error.c_str()); }
#pragma once

#include <optional>
#include <string>

namespace tessaro::desktop {

struct DesktopOptions {
    bool headless = false;   // offscreen drawing, no window
    bool fixedStep = false;  // frames of 1/60 s as fast as they run
    bool offline = false;    // the stand-in host reports no network
    bool help = false;
    bool verbose = false;       // a line on the window kept and the slowest frame at exit
    bool windowChosen = false;  // --window given: it wins over the size kept from the last run
    std::optional<unsigned> seed;
    std::string script;
    std::string screenshotDir = ".";
    std::string assets;
    std::string data;
    // The frame: 9:16 unless --window WxH asks for another (a 3:4 tablet, a tall phone).
    static constexpr int kSmallestWindow = 100;
    static constexpr int kLargestWindow = 8000;
    int windowWidth = 480;
    int windowHeight = 853;
    std::string renderer = "auto";  // the window's drawing path: auto, software, accelerated

    // False with a one-line reason on an unknown option or a missing value.
    bool parse(int argc, char** argv, std::string& error);
    bool parseWindow(const std::string& text, std::string& error);
    static const char* usage();
};

}  // namespace tessaro::desktop
