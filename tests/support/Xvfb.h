// Xvfb: an X server of the test's own, on a display number no one else uses, stopped with
// the object. Without Xvfb on the machine it does not run, and the test skips.
//
//     tessaro::testing::Xvfb server(640, 480);
//     if (!server.running()) { GTEST_SKIP() << "no Xvfb to start"; }
//     setenv("DISPLAY", server.display().c_str(), 1);
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace tessaro::testing {

class Xvfb {
  public:
    explicit Xvfb(int width = 640, int height = 480) {
        const char* server = "/usr/bin/Xvfb";
        if (access(server, X_OK) != 0) {
            return;
        }
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        for (int number = 140 + getpid() % 60; number < 260 && _pid <= 0; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            _display = ":" + std::to_string(number);
            _pid = fork();
            if (_pid == 0) {
                execl(server, server, _display.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                      "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int tries = 0; tries < 200 && !std::filesystem::exists(socket); ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!std::filesystem::exists(socket)) {
                stop();
            }
        }
    }
    ~Xvfb() { stop(); }
    bool running() const { return _pid > 0; }
    const std::string& display() const { return _display; }

  private:
    void stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace tessaro::testing
