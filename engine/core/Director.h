// Director: the running scene and the frame loop.
//
// One frame: the tasks other threads handed over, input, scheduler updates (actions first),
// a scene change if one is pending, drawing (only when something visible changed), then the
// autorelease pool is drained. The game always steps by a fixed 1/60 s: mainLoop() runs the
// steps the real time since its last call makes due (an accumulator) and draws once after them,
// and advance(seconds) runs exactly those steps without waiting, so a window, a test and the
// --fixed-step program play the same game for the same inputs and seed.
//
//     auto* director = engine::Director::getInstance();
//     director->setDesignResolutionSize(480, 853, engine::ResolutionPolicy::ShowAll);
//     director->runWithScene(MyScene::create());
//     director->advance(1.5f);
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/core/FrameNotes.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder };

class Director {
  public:
    static constexpr float kFrameStep = 1.0f / 60.0f;

    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // --- scenes ---
    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame's updates.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }

    // --- frames ---
    // The steps real time made due since the last call, then one drawing. A gap longer than
    // the loop's planned sleep (`plannedSeconds`, 0 when it planned none) by more than a tenth
    // of a second is a stall: its steps are capped.
    void mainLoop(double plannedSeconds = 0);
    // The same for a given stretch of real time (mainLoop() measures it); the part of a step
    // left over waits for the next call. Returns the steps run.
    int stepRealTime(double seconds, double plannedSeconds = 0);
    // Real time until stepRealTime() has a step to run.
    double secondsToNextStep() const;
    // How many fixed steps stepRealTime() runs for each shown frame, as a fraction: 3 in 2
    // plays one and a half times as fast, three steps every two frames. Every step is still
    // 1/60 s of game time, so a faster game steps exactly as a slower one; advance() and
    // fixed-step runs are not sped up (their seconds are game seconds).
    void setStepsPerShownFrame(int steps, int frames);
    int getStepsPerShownFrame() const { return _stepsPerFrame; }
    int getShownFramesPerSteps() const { return _framesPerSteps; }
    // The number of coming steps up to and including the first that may change anything on
    // show or in the rules (at least 1; at most kLongestQuietSteps): every step before it would
    // only count time. A loop may sleep until that step is due and then run them all.
    int stepsToNextChange() const;
    static constexpr int kLongestQuietSteps = 60;
    // The same for the rules alone (at least 1): the steps before it change nothing but looks.
    int stepsToNextRuleChange() const;
    // For a run nobody watches (no renderer; a fuzzer, a bot): runs the coming steps up to the
    // first that may change a rule, `most` at the outside, and returns how many ran. The steps
    // before the last only count time (every action's clock, timer and update runs as in
    // advance(), so each ends on the very step it would); where each action puts its target
    // is set on the last. The rules play exactly as under advance().
    int advanceToNextRuleChange(int most);
    // Steps that stay quiet for `seconds` of frame time, plus the one that may change: what
    // stepsToNextChange() answers for a quiet span of that length.
    static int stepsForQuiet(double seconds);
    // The shown frames (1/60 s of real time each) until stepRealTime() has run `steps` more
    // steps, at the steps per shown frame set below.
    int framesForSteps(int steps) const;
    // When the shown frame that many frames ahead (1 = the next) is due in real time.
    std::chrono::steady_clock::time_point frameDueAt(int frames) const;
    // True while the last of a turn's steps runs (every step of advance()): input is read in it.
    bool isLastStepOfTurn() const { return _lastStepOfTurn; }
    void advance(float seconds);
    unsigned long long getTotalFrames() const { return _totalFrames; }
    // Every step is one fixed frame long.
    float getDeltaTime() const { return kFrameStep; }
    // Background: no updates and no drawing until startAnimation(); handed-over tasks still run.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // Called at the input step of every frame (the window's event pump, a script runner).
    void setInputPump(std::function<void()> pump) { _inputPump = std::move(pump); }
    // What the current turn of the loop spent its time on (recorded only when asked for).
    FrameNotes& frameNotes() { return _frameNotes; }

    // --- drawing ---
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return _renderer.get(); }
    void markDirty() { _dirty = true; }
    bool isDirty() const { return _dirty; }
    unsigned long long getDrawnFrames() const { return _drawnFrames; }
    // With nobody watching (a headless run), frames are drawn only for screenshots.
    void setDrawsOnlyForScreenshots(bool onDemand) { _drawsOnlyForScreenshots = onDemand; }
    // Draws the current scene now and saves it as PNG; false when no renderer can save.
    bool saveScreenshot(const std::string& path);

    // --- resolution ---
    // The window's size in pixels (what the renderer really outputs).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getWinSize() const { return _designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The letterboxed area in window pixels where the design resolution is drawn.
    const Rect& getViewport() const { return _viewport; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Window pixels (origin top left) to design points (origin bottom left), and back.
    Vec2 convertToGL(const Vec2& windowPoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    // Drops the scene, every action, callback and listener: a clean engine for the next test.
    void reset();

  private:
    Director();
    void runFrame(bool draw);
    int stepsTo(double quietSeconds) const;
    void switchToNextScene();
    void drawScene();
    void updateViewport();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<Renderer> _renderer;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    std::function<void()> _inputPump;
    FrameNotes _frameNotes;

    unsigned long long _totalFrames = 0;
    unsigned long long _drawnFrames = 0;
    double _advanceCarry = 0;
    double _realCarry = 0;
    int _stepsPerFrame = 1;
    int _framesPerSteps = 1;
    int _stepCarry = 0;
    bool _animating = true;
    bool _dirty = true;
    bool _drawsOnlyForScreenshots = false;
    bool _haveLastTick = false;
    bool _lastStepOfTurn = true;
    bool _countingStep = false;
    std::chrono::steady_clock::time_point _lastTick;

    Size _frameSize{480, 853};
    Size _designSize{480, 853};
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    Rect _viewport{0, 0, 480, 853};
    float _scaleX = 1, _scaleY = 1;
};

}  // namespace engine
