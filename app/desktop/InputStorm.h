// InputStorm: the script command "storm SECONDS [SEED]", a soak test's player gone wild. For
// the given game seconds it taps the buttons in reach and random places, drags, presses the
// back key (never on home with no dialog up: that ends the program), sends the game to the
// background and back, and makes real moves whenever a game takes them. Meanwhile it watches
// for faults: a frame that took over 50 ms, and input left off for over 10 s of game time
// outside a screen change, a running move or the background. At its end it prints one line
// of figures ("storm: seconds=... moves=... screens=... faults=...") and fails when it saw a
// fault, each of which it also printed as a line of its own when it happened.
//
//     InputStorm::addTo(shell.scriptRunner(), {.background = ..., .foreground = ...});
//     // script: expect-scene 1 / storm 600 / quit
#pragma once

#include <functional>
#include <random>
#include <set>
#include <string>

#include "app/desktop/ScriptRunner.h"
#include "engine/base/Vec2.h"

namespace tessaro::desktop {

class InputStorm {
  public:
    struct Hooks {
        std::function<void()> background;
        std::function<void()> foreground;
    };
    static constexpr double kSlowFrameSeconds = 0.050;
    static constexpr float kInputOffLimit = 10;

    explicit InputStorm(Hooks hooks) : _hooks(std::move(hooks)) {}
    static void addTo(ScriptRunner& runner, Hooks hooks);

    ScriptRunner::Status step(ScriptRunner::Step& step);

    // The figures so far, as the closing line shows them.
    std::string figures(float seconds) const;

  private:
    enum class Gesture { None, Tap, Drag, Background };

    void _restart(unsigned seed);
    void _watch(float now);
    void _fault(const std::string& what, float now);
    void _startGesture(float now);
    void _continueGesture(float now);
    bool _chance(double p) { return std::bernoulli_distribution(p)(_random); }
    float _uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(_random);
    }

    Hooks _hooks;
    std::mt19937 _random;
    Gesture _gesture = Gesture::None;
    float _gestureEnds = 0;
    float _gestureStarted = 0;
    engine::Vec2 _from, _to;
    // Watching.
    double _lastTick = -1;  // steady-clock seconds of the previous frame's turn
    float _inputOffSince = -1;
    float _boardStuckSince = -1;
    int _lastScene = -2;
    std::string _lastDialog = "none";
    bool _boardWasFree = false;
    // Figures.
    long _moves = 0, _taps = 0, _drags = 0, _backs = 0, _backgrounds = 0, _changes = 0;
    std::set<int> _scenes;
    std::set<std::string> _dialogs;
    int _faults = 0;
    double _worstFrame = 0;
};

}  // namespace tessaro::desktop
