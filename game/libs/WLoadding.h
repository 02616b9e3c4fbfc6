// WLoadding: a loader that works through a queue of pictures and other tasks one per frame and
// reports a smoothed progress for a loading bar.
//
// The callback hears kind 2 with the smoothed percentage while loading and kind 1 with 100 once
// everything has run and the bar has caught up. In step mode a task runs only when a step is
// allowed: by step(), or by itself once the bar has caught up (unless control is external).
//
//     auto* loader = WLoadding::create();
//     loader->push_back("piece/gem_1.png");
//     loader->push_back([] { buildTables(); });
//     loader->setCallback([bar](int kind, float value) { bar->setPercentage(value); });
//     loader->start();
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class WLoadding : public engine::Ref {
  public:
    static constexpr int kProgress = 2;
    static constexpr int kDone = 1;
    using Callback = std::function<void(int kind, float value)>;

    static WLoadding* create();
    bool init() { return true; }
    ~WLoadding() override;

    // A picture, with the sprite sheet whose frames it holds (or "" to load it as one frame).
    void push_back(const std::string& picture, const std::string& sheet = "");
    void push_back(std::function<void()> task);
    void setCallback(Callback callback) { _callback = std::move(callback); }

    void start();
    void step() { _stepAllowed = true; }
    void setStepMode(bool stepMode) { _stepMode = stepMode; }
    void setExternalControl(bool external) { _externalControl = external; }

    bool isRunning() const { return _running; }
    float getProgress() const { return _progress; }
    int getTotal() const { return _total; }
    int getDone() const { return _done; }

  private:
    void _update();
    void _postNextTask();
    void _report(int kind, float value);
    void _stop();

    std::deque<std::function<void()>> _tasks;
    Callback _callback;
    int _total = 0;
    int _done = 0;
    float _progress = 0;
    bool _running = false;
    bool _pending = false;
    bool _stepMode = false;
    bool _stepAllowed = false;
    bool _externalControl = false;
    // A running loader keeps itself alive: the frame loop still calls it after its maker let go.
    engine::RefPtr<WLoadding> _selfWhileRunning;
};
