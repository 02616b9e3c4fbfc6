#include "game/libs/WLoadding.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WSupport.h"

namespace {

// The bar counts as caught up within a quarter of a percent of where loading really is.
constexpr float kCaughtUp = 0.25f;

engine::Scheduler& scheduler() {
    return *engine::Director::getInstance()->getScheduler();
}

}  // namespace

WLoadding* WLoadding::create() {
    return engine::makeAutoreleased<WLoadding>();
}

WLoadding::~WLoadding() {
    scheduler().unscheduleUpdate(this);
}

void WLoadding::push_back(const std::string& picture, const std::string& sheet) {
    push_back([picture, sheet] {
        if (sheet.empty()) {
            WSupport::checkTextureCache(picture, true);
        } else {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet, picture);
        }
    });
}

void WLoadding::push_back(std::function<void()> task) {
    if (!task) {
        return;
    }
    _tasks.push_back(std::move(task));
    // Work queued while loading (often by a task of its own) counts towards the total, so the
    // bar never passes 100 and "done" still comes.
    if (_running) {
        ++_total;
    }
}

void WLoadding::start() {
    if (_running) {
        return;
    }
    if (_tasks.empty()) {
        _report(kDone, 100);
        return;
    }
    _running = true;
    _total = _done + static_cast<int>(_tasks.size());
    _selfWhileRunning = this;
    scheduler().scheduleUpdate([this](float) { _update(); }, this, 0, false);
}

void WLoadding::_update() {
    if (!_pending) {
        float target = 100.0f * static_cast<float>(_done) / static_cast<float>(_total);
        // A grown total lowers the target; the bar waits for it rather than running back.
        _progress += std::max(0.0f, target - _progress) / 5.0f;
        _report(kProgress, _progress);
        if (_done == _total && _progress > 99.0f) {
            _report(kDone, 100);
            _stop();
            return;
        }
        if (_stepMode && !_externalControl && target - _progress < kCaughtUp) {
            _stepAllowed = true;
        }
    }
    if (!_tasks.empty() && !_pending && (!_stepMode || _stepAllowed)) {
        _postNextTask();
    }
}

void WLoadding::_postNextTask() {
    _stepAllowed = false;
    _pending = true;
    engine::RefPtr<WLoadding> self(this);
    scheduler().performInMainThread([self] {
        if (self->_tasks.empty()) {
            self->_pending = false;
            return;
        }
        // The task leaves the queue before it runs: it may queue further work of its own.
        std::function<void()> task = std::move(self->_tasks.front());
        self->_tasks.pop_front();
        task();
        ++self->_done;
        self->_pending = false;
    });
}

void WLoadding::_report(int kind, float value) {
    if (_callback) {
        auto callback = _callback;
        callback(kind, value);
    }
}

void WLoadding::_stop() {
    _running = false;
    scheduler().unscheduleUpdate(this);
    // Last: this may be the reference that keeps the loader alive.
    _selfWhileRunning.reset();
}
