// FrameMeter: what scripts/measure reads from a running game. The window loop reports how long
// each shown frame's work took; the script command "mark NAME" prints one line with the CPU time
// (all threads), wall time, frames and drawn frames since the previous mark, the slowest frame
// in between and the 99th percentile of the drawn ones, the resident memory now (and of it, what
// malloc has handed out and what is anonymous memory, so that a growth shows whether it is data or
// code), when the first frame was shown and when the program's own start-up began, at the top of
// main (CLOCK_MONOTONIC, so the measuring script can subtract its own launch time: what comes
// before `started` is the dynamic loader's).
//
//     FrameMeter meter;
//     meter.addTo(shell.scriptRunner());
//     meter.frameDone(seconds, drew, decoded);   // from the loop, after each mainLoop()
//
// The line: "mark NAME wall=10.002 cpu=0.153 frames=600 drawn=12 decoded=0 worst-ms=1.84
// p99-ms=1.20 rss-kib=48212 heap-kib=9800 anon-kib=14300 first-frame=12345.678901
// started=12345.612345"
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/desktop/ScriptRunner.h"

namespace tessaro::desktop {

class FrameMeter {
  public:
    FrameMeter();
    void addTo(ScriptRunner& runner);
    // One turn of the window loop: its work took `seconds`, `drew` whether it drew a frame,
    // and it decoded `decoded` pictures and sounds.
    void frameDone(double seconds, bool drew, std::size_t decoded);
    // The line "mark" prints, and a fresh start for the next stretch.
    std::string mark(const std::string& name);
    // The slowest drawn frame since the start, in seconds (marks do not reset it).
    double worstOfRun() const { return _worstOfRun; }

    // The 99th percentile of frame times (0 for none).
    static double percentile99(std::vector<double> seconds);
    static double processCpuSeconds();
    // The calling thread's own time on a processor: a slow frame that spent little of it
    // waited (on the disk, the window system, or a machine busy with other work).
    static double threadCpuSeconds();
    static long residentKib();
    // Bytes malloc has handed out and not had back (its own mapped blocks included); -1
    // where the C library does not say.
    static long heapKib();
    // Resident memory that no file backs (the heap, pictures' pixels, stacks); -1 if unknown.
    static long anonymousKib();
    // Resident memory that files back: the program, its libraries and what else it maps.
    static long fileBackedKib();
    // The most resident memory the run has held so far.
    static long peakResidentKib();

  private:
    std::chrono::steady_clock::time_point _since;
    double _cpuSince = 0;
    double _mainCpuSince = 0;  // the main thread's alone (the rest is the sound's and SDL's)
    unsigned long long _framesSince = 0;
    unsigned long long _drawnSince = 0;
    unsigned long long _decodedSince = 0;
    double _worst = 0;
    // Each drawn frame's work since the last mark.
    std::vector<double> _drawnSeconds;
    double _worstOfRun = 0;
    double _firstFrame = -1;  // CLOCK_MONOTONIC seconds, -1 until a frame was drawn
    double _started = 0;      // CLOCK_MONOTONIC seconds when the meter was made
};

}  // namespace tessaro::desktop
