#include "app/desktop/WakeableSleep.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace tessaro::desktop {

WakeableSleep::WakeableSleep() : _event(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeableSleep::~WakeableSleep() {
    if (_event >= 0) {
        close(_event);
    }
}

void WakeableSleep::wake() {
    if (_event >= 0) {
        const std::uint64_t one = 1;
        // A full counter already wakes the sleeper; nothing is lost when the write fails.
        [[maybe_unused]] auto written = write(_event, &one, sizeof one);
    }
}

bool WakeableSleep::until(std::chrono::steady_clock::time_point deadline, int socket) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return false;
    }
    if (_event < 0) {
        std::this_thread::sleep_until(deadline);
        return false;
    }
    pollfd watched[2] = {{_event, POLLIN, 0}, {socket, POLLIN, 0}};
    // Whole milliseconds, rounded up: waking early would only mean a second, shorter sleep.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    const int ready = poll(watched, socket >= 0 ? 2 : 1, static_cast<int>(ms));
    if (ready == 0) {
        return false;
    }
    if (watched[0].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto read = ::read(_event, &count, sizeof count);
    }
    // A signal (Ctrl+C) ends it early too: SDL turns it into a quit at the next look.
    return true;
}

}  // namespace tessaro::desktop
