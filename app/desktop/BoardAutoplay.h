// BoardAutoplay: the script command "autoplay N". While a game is shown it makes up to N moves
// the way a player does, with a real drag from the piece to its neighbour, picking each from the
// board's own move search, and waits for every move to settle before the next. It stops early
// at the result dialog, and fails when no game is shown or a move never settles.
//
//     BoardAutoplay::addTo(shell.scriptRunner());
//     // script: wait 1 / autoplay 15 / shot board
#pragma once

#include "app/desktop/ScriptRunner.h"
#include "engine/base/Vec2.h"

namespace tessaro::desktop {

class BoardAutoplay {
  public:
    // Longest a board may stay busy (a move with its whole cascade) before the command fails.
    static constexpr float kSettleLimit = 60;
    static constexpr int kDragFrames = 6;

    static void addTo(ScriptRunner& runner);

    ScriptRunner::Status step(ScriptRunner::Step& step);

  private:
    enum class Phase { Waiting, Dragging };

    void _restart(int limit, float now);

    int _limit = 0;
    int _made = 0;
    Phase _phase = Phase::Waiting;
    int _dragFrame = 0;
    float _busySince = 0;
    engine::Vec2 _from;
    engine::Vec2 _to;
};

}  // namespace tessaro::desktop
