// LoadingSteps: work run in order for a share of each frame, so that a loading screen's
// preload keeps its animation moving instead of stopping it for one long frame. A step is done
// when it says so; one that is not done is called again at the next frame, and every frame
// runs at least one call.
//
//     LoadingSteps steps;
//     steps.add([] { openTheSoundDevice(); });
//     steps.add([](LoadingSteps::Clock::time_point until) { return decodeSome(until); });
//     while (!steps.runFor(0.006)) { /* next frame */ }
#pragma once

#include <chrono>
#include <deque>
#include <functional>

class LoadingSteps {
  public:
    using Clock = std::chrono::steady_clock;
    // Works until the given time, or as far as it gets; true once it is done.
    using Step = std::function<bool(Clock::time_point until)>;

    void add(Step step) { _steps.push_back(std::move(step)); }
    // A step done in one call.
    void add(std::function<void()> step);
    // Runs steps for about `seconds`; true once none is left.
    bool runFor(double seconds);
    // Runs every step to its end now.
    void runAll();
    bool isDone() const { return _steps.empty(); }

  private:
    std::deque<Step> _steps;
};
