/*
 * Prints how many milliseconds after the report's construction each start-up step was reached, and
 * stays silent unless verbose.
 */
#include "app/desktop/StartupReport.h"

#include <cstdio>

namespace tessaro::desktop {

StartupReport::StartupReport(bool verbose)
    : _verbose(verbose), _started(std::chrono::steady_clock::now()) {}

void StartupReport::step(const std::string& what, const std::string& detail) const {
    if (!_verbose) {
        return;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _started)
            .count();
    if (detail.empty()) {
        std::printf("Start-up: %s at %.1f ms\n", what.c_str(), ms);
    } else {
        std::printf("Start-up: %s at %.1f ms (%s)\n", what.c_str(), ms, detail.c_str());
    }
    // A piped stdout is usually buffered in blocks; the flush makes each line appear as its step
    // happens.
    std::fflush(stdout);
}

}  // namespace tessaro::desktop
