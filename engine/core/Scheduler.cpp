/*
 * Ticks per-frame updates in priority order, then interval timers, with a time step scaled once at
 * the top of update. Unscheduling marks an entry as removed, which is enough to have it skipped;
 * the lists themselves are cleaned when update ends. One set of paused targets covers both lists.
 * Tasks from other threads wait in a queue under its own mutex, and the loop drains it with
 * runFunctionsToBePerformed, apart from update. The timers, updates and pauses have no lock and
 * belong to one thread.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Fixed steps of 1/60 s add up to slightly less than their sum in float; without slack a 0.5 s
// interval would fire one frame late.
constexpr float kTimeSlack = 1e-4f;

}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Removed timers are passed over, so a key unscheduled and scheduled again before the purge gets a
// fresh timer instead of reviving the old one.
std::shared_ptr<Scheduler::Timer> Scheduler::findTimer(const std::string& key,
                                                       const void* target) const {
    for (const auto& timer : _timers) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer;
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    // This pauses whatever else the target has scheduled too; passing false does not lift a pause
    // already set.
    if (paused) {
        _paused.insert(target);
    }
    if (auto existing = findTimer(key, target)) {
        existing->callback = std::move(callback);
        existing->interval = interval;
        existing->repeat = repeat;
        existing->delay = delay;
        existing->useDelay = delay > 0;
        existing->elapsed = 0;
        existing->timesExecuted = 0;
        existing->startsNextFrame = _updating;
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0;
    timer->startsNextFrame = _updating;
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (auto timer = findTimer(key, target)) {
        timer->removed = true;
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : _timers) {
        if (timer->target == target) {
            timer->removed = true;
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(target);
    _paused.erase(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused,
                               Quiet quiet, Quiet rulesQuiet) {
    if (paused) {
        _paused.insert(target);
    }
    for (auto& entry : _updates) {
        if (!entry->removed && entry->target == target) {
            entry->callback = std::move(callback);
            entry->quiet = std::move(quiet);
            entry->rulesQuiet = std::move(rulesQuiet);
            return;
        }
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->quiet = std::move(quiet);
    entry->rulesQuiet = std::move(rulesQuiet);
    entry->target = target;
    entry->priority = priority;
    entry->order = _nextOrder++;
    // upper_bound lands after equals: with priorities 0, 0, 5 a new 0 goes in third, which keeps
    // the order of arrival.
    auto at =
        std::upper_bound(_updates.begin(), _updates.end(), entry,
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& entry : _updates) {
        if (entry->target == target) {
            entry->removed = true;
        }
    }
}

void Scheduler::pauseTarget(const void* target) {
    _paused.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    _paused.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return _paused.count(target) > 0;
}

void Scheduler::performInMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _performQueue.push_back(std::move(task));
    // Runs with the mutex held, and that mutex is not recursive: the hook must not call back into
    // the methods that lock it.
    if (_wake) {
        _wake();
    }
}

bool Scheduler::hasFunctionsToBePerformed() {
    std::lock_guard<std::mutex> lock(_performMutex);
    return !_performQueue.empty();
}

void Scheduler::setWakeHook(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _wake = std::move(wake);
}

double Scheduler::quietSeconds() const {
    return quietFor(&UpdateEntry::quiet);
}

double Scheduler::rulesQuietSeconds() const {
    return quietFor(&UpdateEntry::rulesQuiet);
}

// Finds the smallest wait over the unpaused updates and timers. `answer` picks the question asked;
// an update without rulesQuiet falls back to quiet, and one with neither counts as 0. A timer of
// 0.5 s with 0.2 s elapsed gives 0.3, which at time scale 2 is 0.15 s of frame time. Queued tasks
// are not considered.
double Scheduler::quietFor(Quiet UpdateEntry::*answer) const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const auto& entry : _updates) {
        if (!entry->removed && !isTargetPaused(entry->target)) {
            const Quiet& given = (*entry).*answer ? (*entry).*answer : entry->quiet;
            quiet = std::min(quiet, given ? given() : 0.0);
        }
    }
    for (const auto& timer : _timers) {
        if (!timer->removed && !isTargetPaused(timer->target)) {
            const float due = timer->useDelay ? timer->delay : timer->interval;
            quiet = std::min(quiet, static_cast<double>(due - timer->elapsed));
        }
    }
    if (quiet <= 0) {
        return 0;
    }
    return _timeScale > 0 ? quiet / _timeScale : std::numeric_limits<double>::infinity();
}

void Scheduler::runFunctionsToBePerformed() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        // Swapped out so the tasks run unlocked: one that hands over another task would otherwise
        // deadlock. The new task waits for the next call.
        tasks.swap(_performQueue);
    }
    for (auto& task : tasks) {
        task();
    }
}

void Scheduler::update(float dt) {
    dt *= _timeScale;

    // Entries and timers added by a callback during this walk (an action's included, since the
    // actions are one of the updates) start on the next frame.
    _updating = true;
    // Walks a copy, since a callback that schedules an update may insert into the list itself. The
    // entries are shared, so one removed earlier in the walk is still skipped.
    auto updates = _updates;
    for (auto& entry : updates) {
        if (!entry->removed && !isTargetPaused(entry->target)) {
            entry->callback(dt);
        }
    }
    // Copied after the updates ran, so timers they added are in it; startsNextFrame holds those
    // back.
    auto timers = _timers;
    for (auto& timer : timers) {
        if (!timer->removed && !timer->startsNextFrame && !isTargetPaused(timer->target)) {
            tickTimer(*timer, dt);
        }
    }
    _updating = false;
    for (auto& timer : _timers) {
        timer->startsNextFrame = false;
    }
    purgeRemoved();
}

void Scheduler::tickTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    float due = timer.useDelay ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeSlack < due) {
        return;
    }
    float passed = timer.elapsed;
    // The excess carries over to keep the rhythm: 0.52 s against 0.5 leaves 0.02. The clamp covers
    // a call the slack let through early. A timer fires at most once a frame, so the surplus of a
    // long frame is worked off in later ones.
    timer.elapsed = due > 0 ? std::max(0.0f, timer.elapsed - due) : 0;
    timer.useDelay = false;
    // Keep the callback alive even if it unschedules (and so replaces) its own timer.
    Callback callback = timer.callback;
    // `repeat` counts the calls after the first: with 2, timesExecuted reads 0, 1, 2 and the third
    // call is the last.
    bool last = timer.repeat != kRepeatForever && timer.timesExecuted >= timer.repeat;
    ++timer.timesExecuted;
    // Marked before the call, so a callback that schedules the same key again gets a new timer;
    // marking afterwards would remove the one just renewed.
    if (last) {
        timer.removed = true;
    }
    callback(passed);
}

void Scheduler::purgeRemoved() {
    std::erase_if(_timers, [](const auto& t) { return t->removed; });
    std::erase_if(_updates, [](const auto& u) { return u->removed; });
}

}  // namespace engine
