/*
 * Drives the game in fixed steps and maps the design area onto the window. mainLoop() measures
 * real time, stepRealTime() turns it into whole steps, and runFrame() carries out one step;
 * advance() and advanceToNextRuleChange() reach runFrame() without a clock. Remainders are carried
 * between calls, separately for real time, for advance() and for the speed fraction. The
 * quiet-step queries let a loop sleep through steps that would only count time. Drawing depends on
 * the dirty flag, which scene, size and renderer changes set.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Real time after a stall (a debugger, a slow disk) is capped so that the game does not jump
// ahead by seconds at once: at most six steps run back to back.
constexpr float kLongestFrame = 0.1f;

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach their managers.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    // Actions run before any other per-frame update, so updates see this frame's positions.
    _scheduler->scheduleUpdate(
        [this](float dt) {
            // Read anew on each step, so advanceToNextRuleChange() can switch between counting and
            // full updates without rescheduling.
            if (_countingStep) {
                _actionManager->countTime(dt);
            } else {
                _actionManager->update(dt);
            }
        },
        _actionManager.get(), INT_MIN, false, [this] { return _actionManager->quietSeconds(); },
        [this] { return _actionManager->rulesQuietSeconds(); });
    updateViewport();
}

// Only the first scene enters at once; with one already running, the change waits for the frame's
// updates like any replacement.
void Director::runWithScene(Scene* scene) {
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    _runningScene = scene;
    if (scene) {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
    markDirty();
}

// A second call before the switch wins, and null cancels a pending change, since runFrame()
// switches only when a next scene is set.
void Director::replaceScene(Scene* scene) {
    _nextScene = scene;
}

void Director::switchToNextScene() {
    // `old` keeps the outgoing scene alive through its exit and cleanup. By then getRunningScene()
    // already answers with the new scene, which enters only after the old one has left.
    RefPtr<Scene> old = std::move(_runningScene);
    _runningScene = std::move(_nextScene);
    _nextScene.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    if (_runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
    markDirty();
}

void Director::mainLoop(double plannedSeconds) {
    auto now = std::chrono::steady_clock::now();
    // The very first call runs one step at once: the first picture should not wait for a tick.
    double elapsed = kFrameStep;
    if (_haveLastTick) {
        elapsed = std::chrono::duration<double>(now - _lastTick).count();
    }
    _lastTick = now;
    _haveLastTick = true;
    stepRealTime(elapsed, plannedSeconds);
}

int Director::stepRealTime(double seconds, double plannedSeconds) {
    // A planned sleep widens the cap: after a planned 0.5 s, up to 0.6 s counts, while an
    // unplanned 0.5 s gap counts as 0.1 s.
    const double longest = std::max(0.0, plannedSeconds) + kLongestFrame;
    _realCarry += std::clamp(seconds, 0.0, longest);
    // The small slack keeps rounding from losing a step that is due. It can also round up a hair
    // early, so the carry below is held at zero or more.
    auto due = static_cast<int>(std::floor(_realCarry * 60.0 + 1e-4));
    _realCarry = std::max(0.0, _realCarry - due / 60.0);
    // From here the 1/60 s frames become game steps. At 3 steps in 2 frames, one frame gives 3 / 2
    // = 1 step and carries 1; the next gives (3 + 1) / 2 = 2 steps and carries 0.
    const int shown = due * _stepsPerFrame + _stepCarry;
    due = shown / _framesPerSteps;
    _stepCarry = shown % _framesPerSteps;
    // Only the last step's picture is ever seen, so only it is drawn.
    for (int i = 0; i < due; ++i) {
        _lastStepOfTurn = i + 1 == due;
        runFrame(_lastStepOfTurn);
    }
    _lastStepOfTurn = true;
    return due;
}

double Director::secondsToNextStep() const {
    return std::max(0.0, kFrameStep - _realCarry);
}

void Director::setStepsPerShownFrame(int steps, int frames) {
    assert(steps > 0 && frames > 0);
    if (steps == _stepsPerFrame && frames == _framesPerSteps) {
        return;
    }
    _stepsPerFrame = steps;
    _framesPerSteps = frames;
    // The carry is a remainder in units of the old fraction and means nothing in the new one.
    // Setting the same fraction again returns above and keeps it.
    _stepCarry = 0;
}

int Director::stepsForQuiet(double seconds) {
    // Written as a negation so that NaN also gives one step.
    if (!(seconds > 0)) {
        return 1;
    }
    // A step ending a hair before the quiet span's end is still quiet; one that reaches it may
    // act (the clocks that end a wait allow a little slack, and so does this count).
    const double quietSteps = std::ceil(std::min(seconds, 3600.0) * 60.0 - 0.02) - 1;
    return static_cast<int>(std::clamp(quietSteps + 1, 1.0, double{kLongestQuietSteps}));
}

int Director::stepsToNextChange() const {
    return stepsTo(_scheduler->quietSeconds());
}

int Director::stepsToNextRuleChange() const {
    return stepsTo(_scheduler->rulesQuietSeconds());
}

int Director::stepsTo(double quietSeconds) const {
    // While stopped, no update runs, so nothing is due. A pending scene or a handed-over function
    // acts in the very next step, whatever the scheduler's quiet time says.
    if (!_animating) {
        return kLongestQuietSteps;
    }
    if (_nextScene || _scheduler->hasFunctionsToBePerformed()) {
        return 1;
    }
    return stepsForQuiet(quietSeconds);
}

int Director::advanceToNextRuleChange(int most) {
    const int steps = std::clamp(stepsToNextRuleChange(), 1, std::max(most, 1));
    // With 5 steps to go, four only count time and the fifth runs in full. The flag must be down
    // before that last one, or actions would not place their targets.
    _countingStep = true;
    for (int i = 1; i < steps; ++i) {
        runFrame(false);
    }
    _countingStep = false;
    runFrame(true);
    return steps;
}

int Director::framesForSteps(int steps) const {
    // The frames whose steps, with the ones carried over, first reach `steps`.
    const int needed = std::max(steps, 1) * _framesPerSteps - _stepCarry;
    return std::max(1, (needed + _stepsPerFrame - 1) / _stepsPerFrame);
}

std::chrono::steady_clock::time_point Director::frameDueAt(int frames) const {
    const double ahead = secondsToNextStep() + (std::max(frames, 1) - 1) / 60.0;
    // The carried time was measured at the last tick, so the due time counts from there and not
    // from now.
    const auto from = _haveLastTick ? _lastTick : std::chrono::steady_clock::now();
    return from + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(ahead));
}

void Director::advance(float seconds) {
    // Whole frames only; the remainder waits for the next call so short steps add up exactly.
    double frames = (static_cast<double>(seconds) + _advanceCarry) * 60.0;
    auto count = static_cast<long long>(std::floor(frames + 1e-4));
    _advanceCarry = std::max(0.0, (frames - static_cast<double>(count)) / 60.0);
    for (long long i = 0; i < count; ++i) {
        runFrame(true);
    }
}

void Director::runFrame(bool draw) {
    {
        FrameNotes::PhaseTimer updating(_frameNotes, FrameNotes::Phase::Update);
        // Handed-over functions and the input pump run even while stopped, so either can start the
        // animation again.
        _scheduler->runFunctionsToBePerformed();
        if (_inputPump) {
            _inputPump();
        }
        if (_animating) {
            _scheduler->update(kFrameStep);
            if (_nextScene) {
                FrameNotes::Timer changing(_frameNotes, "screen change", "");
                switchToNextScene();
            }
        }
    }
    // Asked again because an update may have stopped the animation during this step.
    if (_animating) {
        if (draw && !_drawsOnlyForScreenshots) {
            FrameNotes::PhaseTimer drawing(_frameNotes, FrameNotes::Phase::Draw);
            drawScene();
        }
        ++_totalFrames;
    }
    // Drained last, so that objects made during the step live through its drawing.
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene() {
    if (!_renderer || !_dirty) {
        return;
    }
    // Cleared before the visit, so a node that marks the picture dirty while being drawn gets
    // another drawing.
    _dirty = false;
    _renderer->beginFrame();
    if (_runningScene) {
        _runningScene->visit(*_renderer, AffineTransform::identity(), 0);
    }
    _renderer->endFrame();
    ++_drawnFrames;
}

bool Director::saveScreenshot(const std::string& path) {
    if (!_renderer) {
        return false;
    }
    // An unchanged scene would otherwise be skipped by drawScene(). The renderer must be told to
    // keep the frame before it is drawn.
    _dirty = true;
    _renderer->keepNextFrame();
    drawScene();
    bool saved = _renderer->saveScreenshot(path);
    if (!saved) {
        log("Director: could not save a screenshot to %s", path.c_str());
    }
    return saved;
}

void Director::stopAnimation() {
    _animating = false;
}

void Director::startAnimation() {
    _animating = true;
    // Forgetting the last tick makes the next mainLoop() run as a first call, so time spent in the
    // background is not played back.
    _haveLastTick = false;
    markDirty();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    _renderer = std::move(renderer);
    markDirty();
}

void Director::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateViewport();
    markDirty();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    updateViewport();
    if (_runningScene) {
        _runningScene->setContentSize(_designSize);
    }
    markDirty();
}

void Director::updateViewport() {
    // A scale of 1 keeps the point conversions from dividing by zero.
    if (_designSize.isEmpty() || _frameSize.isEmpty()) {
        _scaleX = _scaleY = 1;
        _viewport = Rect(0, 0, _frameSize.width, _frameSize.height);
        return;
    }
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    // A 480x853 design in a 960x2000 window has scales 2 and about 2.34. ShowAll takes 2 and
    // leaves bars of (2000 - 1706) / 2 = 147 pixels above and below; NoBorder takes 2.34 and the
    // viewport's left edge goes negative; ExactFit keeps both.
    if (_policy == ResolutionPolicy::ShowAll) {
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
    } else if (_policy == ResolutionPolicy::NoBorder) {
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
    }
    float w = _designSize.width * _scaleX;
    float h = _designSize.height * _scaleY;
    _viewport = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size Director::getVisibleSize() const {
    if (_policy != ResolutionPolicy::NoBorder) {
        return _designSize;
    }
    // Under NoBorder part of the design lies outside the window: 960 / 2.34 shows about 409 of 480
    // points across, and getVisibleOrigin() then starts about 35 points in.
    return Size(std::min(_designSize.width, _frameSize.width / _scaleX),
                std::min(_designSize.height, _frameSize.height / _scaleY));
}

Vec2 Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

// Takes off the viewport's offset, then the scale, then flips y. With 147-pixel bars, window point
// (0, 147) is design point (0, 853), the top left; a point in a bar falls outside the design area.
Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    float x = (windowPoint.x - _viewport.origin.x) / _scaleX;
    float yFromTop = (windowPoint.y - _viewport.origin.y) / _scaleY;
    return Vec2(x, _designSize.height - yFromTop);
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    return Vec2(designPoint.x * _scaleX + _viewport.origin.x,
                (_designSize.height - designPoint.y) * _scaleY + _viewport.origin.y);
}

// The scene leaves first, while its actions and listeners still exist. Waiting functions are run,
// not dropped, and the pool is drained after them so that what they autorelease goes too. The
// renderer, the sizes and the resolution policy stay as they are.
void Director::reset() {
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    _runningScene.reset();
    _nextScene.reset();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    _scheduler->runFunctionsToBePerformed();
    _scheduler->setTimeScale(1);
    AutoreleasePool::getInstance().clear();
    _inputPump = nullptr;
    _drawsOnlyForScreenshots = false;
    _totalFrames = 0;
    _drawnFrames = 0;
    _advanceCarry = 0;
    _realCarry = 0;
    _stepsPerFrame = 1;
    _framesPerSteps = 1;
    _stepCarry = 0;
    _animating = true;
    _haveLastTick = false;
    _lastStepOfTurn = true;
    _countingStep = false;
    _dirty = true;
}

}  // namespace engine
