// StartupReport: when the desktop program reached each step of its start-up, counted from the
// shell's start at the top of main (what the dynamic loader spent before main is not in it;
// scripts/measure adds that from the launch). With --verbose each step prints one line:
//
//     Start-up: window open at 31.2 ms
//     Start-up: game launched at 44.0 ms
//     Start-up: first frame shown at 52.8 ms (sound library not loaded, network library not loaded)
//     Start-up: game controllers ready at 54.1 ms
#pragma once

#include <chrono>
#include <string>

namespace tessaro::desktop {

class StartupReport {
  public:
    explicit StartupReport(bool verbose);
    // `what` happened now; `detail` goes in brackets after the time.
    void step(const std::string& what, const std::string& detail = "") const;

  private:
    bool _verbose;
    std::chrono::steady_clock::time_point _started;
};

}  // namespace tessaro::desktop
