// WakeableSleep: the window loop's sleep until the next step that can change anything. It ends
// at its deadline, as soon as the window system's connection has something to read, or when
// another thread hands the main thread a task (wake(), safe from any thread): input and the
// sound and download threads' results are never kept waiting for a planned wake.
//
//     WakeableSleep sleep;
//     scheduler->setWakeHook([&sleep] { sleep.wake(); });
//     bool early = sleep.until(deadline, connectionSocket);   // -1: no connection to watch
#pragma once

#include <chrono>

namespace tessaro::desktop {

class WakeableSleep {
  public:
    WakeableSleep();
    ~WakeableSleep();
    WakeableSleep(const WakeableSleep&) = delete;
    WakeableSleep& operator=(const WakeableSleep&) = delete;

    void wake();
    // True when something other than the deadline ended the sleep (a wake, input, a signal).
    bool until(std::chrono::steady_clock::time_point deadline, int socket);

  private:
    int _event = -1;  // an eventfd; -1 when none could be made (then it sleeps plainly)
};

}  // namespace tessaro::desktop
