/*
 * Keeps a queue and calls its front step until that step returns true; a plain step is wrapped to
 * ignore the time limit and report true after one call.
 */
#include "game/shell/screens/LoadingSteps.h"

void LoadingSteps::add(std::function<void()> step) {
    _steps.push_back([step = std::move(step)](Clock::time_point) {
        step();
        return true;
    });
}

bool LoadingSteps::runFor(double seconds) {
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds));
    do {
        if (_steps.empty()) {
            return true;
        }
        // Taken out first: a step may add more.
        Step step = std::move(_steps.front());
        _steps.pop_front();
        if (!step(until)) {
            // Back to the front, so it resumes ahead of any steps it has just added.
            _steps.push_front(std::move(step));
        }
    } while (Clock::now() < until);
    return _steps.empty();
}

void LoadingSteps::runAll() {
    while (!_steps.empty()) {
        Step step = std::move(_steps.front());
        _steps.pop_front();
        // With no deadline to stop it, a step that never returns true would loop here for ever.
        while (!step(Clock::time_point::max())) {
        }
    }
}
