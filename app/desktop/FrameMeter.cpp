/*
 * Gathers the cost of the window loop's turns and prints it one stretch at a time. frameDone()
 * adds each turn to running totals, and mark() sets those beside the clock and memory readings of
 * the moment, formats one line and starts the next stretch from the same readings. The static
 * probes hold no state: they ask the kernel through getrusage, the POSIX clocks and /proc/self, or
 * glibc's malloc. A probe that cannot open or parse its /proc source gives -1, so a failed reading
 * is not mistaken for zero.
 */
#include "app/desktop/FrameMeter.h"

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/platform/audio/ChunkCache.h"
#include "engine/scene/Texture2D.h"

namespace tessaro::desktop {
namespace {

double secondsOn(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double monotonicNow() {
    return secondsOn(CLOCK_MONOTONIC);
}

}  // namespace

// The first stretch begins here, not at the first frame. The thread's CPU baseline belongs to the
// constructing thread, so mark() has to run on that same thread for the main-cpu difference to
// mean anything.
FrameMeter::FrameMeter()
    : _since(std::chrono::steady_clock::now()),
      _cpuSince(processCpuSeconds()),
      _mainCpuSince(threadCpuSeconds()),
      _started(monotonicNow()) {}

void FrameMeter::addTo(ScriptRunner& runner) {
    // The command keeps a pointer to this meter, which must stay alive and in place for as long as
    // the runner may run it.
    runner.addCommand("mark", {ScriptParam::word("name")}, [this](ScriptRunner::Step& step) {
        std::printf("%s\n", mark(step.word(0)).c_str());
        // Output to a pipe or file is buffered in blocks; the flush lets a reader see the line
        // while the game still runs.
        std::fflush(stdout);
        return ScriptRunner::Status::Done;
    });
}

void FrameMeter::frameDone(double seconds, bool drew, std::size_t decoded) {
    ++_framesSince;
    _decodedSince += decoded;
    // Turns that drew nothing count as frames but leave the timings alone, or idle turns would
    // pull the percentile down.
    if (!drew) {
        return;
    }
    ++_drawnSince;
    _drawnSeconds.push_back(seconds);
    _worst = std::max(_worst, seconds);
    _worstOfRun = std::max(_worstOfRun, seconds);
    if (_firstFrame < 0) {
        _firstFrame = monotonicNow();
    }
}

std::string FrameMeter::mark(const std::string& name) {
    // The memory figures first: walking the process's page tables takes milliseconds, which
    // belong to this stretch (it asked for them), not to the rest the next mark measures.
    const long resident = residentKib();
    const long heap = heapKib();
    const long anonymous = anonymousKib();
    const long pictures = static_cast<long>(engine::Texture2D::getHeldPixelBytes() / 1024);
    const long sounds = static_cast<long>(engine::ChunkCache::getInstance().heldBytes() / 1024);
    auto now = std::chrono::steady_clock::now();
    double cpu = processCpuSeconds();
    double mainCpu = threadCpuSeconds();
    const double p99 = percentile99(_drawnSeconds);
    char line[720];
    std::snprintf(line, sizeof line,
                  "mark %s wall=%.3f cpu=%.3f main-cpu=%.3f frames=%llu drawn=%llu decoded=%llu "
                  "worst-ms=%.2f "
                  "p99-ms=%.2f rss-kib=%ld heap-kib=%ld anon-kib=%ld pictures-kib=%ld "
                  "sounds-kib=%ld code-kib=%ld peak-kib=%ld first-frame=%.6f started=%.6f",
                  name.c_str(), std::chrono::duration<double>(now - _since).count(),
                  cpu - _cpuSince, mainCpu - _mainCpuSince, _framesSince, _drawnSince,
                  _decodedSince, _worst * 1000, p99 * 1000, resident, heap, anonymous, pictures,
                  sounds, fileBackedKib(), peakResidentKib(), _firstFrame, _started);
    // Reusing the readings just printed leaves no gap between stretches. The worst of the run, the
    // first frame and the start time are kept.
    _since = now;
    _cpuSince = cpu;
    _mainCpuSince = mainCpu;
    _framesSince = 0;
    _drawnSince = 0;
    _decodedSince = 0;
    _worst = 0;
    _drawnSeconds.clear();
    return line;
}

// Takes a copy because the selection reorders it. The rank rounds down: 12 frames give 11 * 99 /
// 100 = 10, the second slowest.
double FrameMeter::percentile99(std::vector<double> seconds) {
    // With no frames, size() - 1 would wrap round to a huge index.
    if (seconds.empty()) {
        return 0;
    }
    // The frame that 99 in 100 drawn frames are no slower than.
    const auto at = seconds.begin() + static_cast<std::ptrdiff_t>((seconds.size() - 1) * 99 / 100);
    std::nth_element(seconds.begin(), at, seconds.end());
    return *at;
}

double FrameMeter::processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double FrameMeter::threadCpuSeconds() {
    return secondsOn(CLOCK_THREAD_CPUTIME_ID);
}

long FrameMeter::residentKib() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return -1;
    }
    long pages = 0, resident = 0;
    // statm counts in pages, total size first, then resident: 12053 pages of 4096 bytes make 48212
    // KiB.
    int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

long FrameMeter::fileBackedKib() {
    // The third figure counts resident pages that a file backs (the program, its libraries,
    // fonts mapped in): the code's share, which the anonymous pages do not hold.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return -1;
    }
    long pages = 0, resident = 0, shared = 0;
    int read = std::fscanf(statm, "%ld %ld %ld", &pages, &resident, &shared);
    std::fclose(statm);
    return read == 3 ? shared * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

long FrameMeter::peakResidentKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

long FrameMeter::heapKib() {
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are missing from uordblks, so hblkhd adds them.
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#else
    return -1;
#endif
}

long FrameMeter::anonymousKib() {
    std::FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r");
    if (!rollup) {
        return -1;
    }
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, rollup)) {
        // Only a line starting with this exact label yields a number; others, such as
        // AnonHugePages, leave kib at -1.
        if (std::sscanf(line, "Anonymous: %ld kB", &kib) == 1) {
            break;
        }
    }
    std::fclose(rollup);
    return kib;
}

}  // namespace tessaro::desktop
