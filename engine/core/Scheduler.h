// Scheduler: everything that happens over time on the main thread, frame by frame.
//
// It runs per-frame updates (lower priority first), interval callbacks keyed by a target and a
// name, and the tasks other threads hand to the main thread. The Director owns one and ticks it
// once per frame with the frame's time step.
//
//     scheduler.schedule([](float dt) { ... }, node, 0.5f, "blink");   // every half second
//     scheduler.performInMainThread([result] { show(result); });       // from any thread
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    // Game seconds from now in which an update would change nothing (0: any frame may).
    using Quiet = std::function<double()>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (every frame when 0) after `delay`, `repeat`
    // more times after the first call (kRepeatForever for no end). Scheduling an existing
    // target and key again replaces its timing.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, false, key);
    }
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    // A target that is going away: nothing of it stays, its pause neither (a new object at the
    // same address starts afresh, and the set of paused targets does not grow with the dead).
    void forgetTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // A per-frame update; lower priorities run first, equal ones in the order they arrived.
    // `quiet`, when given, says how long its updates will change nothing; `rulesQuiet` how
    // long they will change nothing but looks (`quiet` when not given).
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused,
                        Quiet quiet = nullptr, Quiet rulesQuiet = nullptr);
    void unscheduleUpdate(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe; the tasks run in order at the start of the next frame.
    void performInMainThread(std::function<void()> task);
    void runFunctionsToBePerformed();
    bool hasFunctionsToBePerformed();
    // Called, on the handing thread, after each task handed over: a loop that sleeps wakes.
    void setWakeHook(std::function<void()> wake);

    // Frame time (before the time scale) in which no update, timer or running action changes
    // anything: infinity when nothing is scheduled that could.
    double quietSeconds() const;
    // The same for the rules alone: time in which no update, timer or action changes more than
    // looks.
    double rulesQuietSeconds() const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

  private:
    struct Timer {
        Callback callback;
        const void* target = nullptr;
        std::string key;
        float interval = 0;
        float delay = 0;
        float elapsed = 0;
        unsigned repeat = kRepeatForever;
        unsigned timesExecuted = 0;
        bool useDelay = false;
        bool removed = false;
        // Scheduled (or given new timing) while the frame was being walked: it starts counting
        // on the next frame.
        bool startsNextFrame = false;
    };
    struct UpdateEntry {
        Callback callback;
        const void* target = nullptr;
        int priority = 0;
        unsigned long long order = 0;
        bool removed = false;
        Quiet quiet;
        Quiet rulesQuiet;
    };

    std::shared_ptr<Timer> findTimer(const std::string& key, const void* target) const;
    void tickTimer(Timer& timer, float dt);
    void purgeRemoved();
    double quietFor(Quiet UpdateEntry::*quiet) const;

    // Shared pointers so that a callback which unschedules itself (or others) while the list is
    // being walked leaves every entry alive until the walk is over.
    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::unordered_set<const void*> _paused;
    unsigned long long _nextOrder = 0;
    bool _updating = false;
    float _timeScale = 1.0f;

    std::mutex _performMutex;
    std::vector<std::function<void()>> _performQueue;
    std::function<void()> _wake;
};

}  // namespace engine
