// BoardAutoplay: the script command "autoplay N". While a game is shown it makes up to N moves
// the way a player does, with a real drag from the piece to its neighbour, picking each from the
// board's own move search, and waits for every move to settle before the next. It stops early
// at the result dialog. It fails when no game is shown, when a move never settles, and when
// the board takes no touches for a few seconds (a dialog left up over it, a drag it ignored):
// a script that plays nothing must not pass as one that played.
//
//     BoardAutoplay::addTo(shell.scriptRunner());
//     // script: wait 1 / autoplay 15 / shot board
#pragma once

#include "app/desktop/ScriptRunner.h"
#include "engine/base/Vec2.h"

class GameScene;

namespace tessaro::desktop {

class BoardAutoplay {
  public:
    // Longest a board may stay busy (a move with its whole cascade, the end of a game) before
    // the command fails.
    static constexpr float kSettleLimit = 60;
    // Longest the board may stand still without taking a move: the start of a game with its
    // entrance, or a mission's quest dialog closing, takes less.
    static constexpr float kTouchPatience = 5;
    static constexpr int kDragFrames = 6;

    static void addTo(ScriptRunner& runner);

    ScriptRunner::Status step(ScriptRunner::Step& step);

  private:
    enum class Phase { Waiting, Dragging };

    void _restart(int limit, float now);
    ScriptRunner::Status _endDrag(ScriptRunner::Step& step, const GameScene& game);

    int _limit = 0;
    int _made = 0;
    Phase _phase = Phase::Waiting;
    int _dragFrame = 0;
    float _movedAt = 0;    // when the board last took a move (or the command started)
    float _freeSince = 0;  // since when the board has been neither busy nor taking a move
    engine::Vec2 _from;
    engine::Vec2 _to;
};

}  // namespace tessaro::desktop
