/*
 * Plays moves on the shown board by sending synthetic touches through the engine's event
 * dispatcher, a little on each call. A call to step either advances the drag in progress or, when
 * the board is ready, draws a random swap and presses on its first cell. A move is counted once
 * the board has its input off right after the release, so an ignored drag is followed by another
 * try. Two time marks decide when waiting turns into failure.
 */
#include "app/desktop/BoardAutoplay.h"

#include <memory>
#include <vector>

#include "app/desktop/ShownGame.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/JewelGame.h"
#include "game/play/GameScene.h"

namespace tessaro::desktop {
namespace {

using Status = ScriptRunner::Status;

void touch(engine::EventTouch::Code code, const engine::Vec2& design) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchAtDesignPoint(code, 0,
                                                                                      design);
}

}  // namespace

// The lambda shares ownership of one instance, so the drag and the counters carry over between
// calls for as long as the command is kept; step resets them at frame 0.
void BoardAutoplay::addTo(ScriptRunner& runner) {
    auto autoplay = std::make_shared<BoardAutoplay>();
    runner.addCommand("autoplay", {ScriptParam::count("moves")},
                      [autoplay](ScriptRunner::Step& step) { return autoplay->step(step); });
}

void BoardAutoplay::_restart(int limit, float now) {
    _limit = limit;
    _made = 0;
    _phase = Phase::Waiting;
    _dragFrame = 0;
    _movedAt = _freeSince = now;
}

ScriptRunner::Status BoardAutoplay::_endDrag(ScriptRunner::Step& step, const GameScene& game) {
    touch(engine::EventTouch::Code::Ended, _to);
    _phase = Phase::Waiting;
    // A board that took the move has turned its input off for the swap.
    if (!game.getBoard()->getCanTouch()) {
        ++_made;
        _movedAt = _freeSince = step.elapsed;
    }
    return Status::Running;
}

ScriptRunner::Status BoardAutoplay::step(ScriptRunner::Step& step) {
    if (step.frame == 0) {
        _restart(step.count(0), step.elapsed);
    }
    GameScene* game = shownGame();
    if (!game || !game->getBoard()) {
        step.error = "no game is shown";
        return Status::Failed;
    }
    // The result dialog ends the game's moves.
    if (game->getState().result != "none") {
        return Status::Done;
    }
    JewelGame& board = *game->getBoard();
    if (_phase == Phase::Dragging) {
        ++_dragFrame;
        // t runs 1/6, 2/6 and so on to 6/6, so the last Moved lands on _to and the release follows
        // in the same call.
        const float t = static_cast<float>(_dragFrame) / kDragFrames;
        touch(engine::EventTouch::Code::Moved, _from + (_to - _from) * t);
        return _dragFrame < kDragFrames ? Status::Running : _endDrag(step, *game);
    }
    const bool ready = takesMoves(*game);
    // The limit is tested only on a board that takes moves again, so the last move has settled
    // before the command reports Done.
    if (ready && _made >= _limit) {
        return Status::Done;
    }
    const std::vector<JewelSwap> swaps = ready ? board.findSwaps() : std::vector<JewelSwap>{};
    if (swaps.empty()) {
        // A move's cascade and the end of a game run with the board's input off; anything else
        // that keeps the board from moves (a dialog over it) is a stuck script.
        const bool busy = !board.getCanTouch() || game->getEndGame();
        if (busy) {
            // While the board is busy this mark follows the clock, so patience is counted from
            // when the board comes free. _movedAt stays put, so the settle limit runs from the
            // last counted move.
            _freeSince = step.elapsed;
        }
        const float waited = step.elapsed - (busy ? _movedAt : _freeSince);
        if (waited > (busy ? kSettleLimit : kTouchPatience)) {
            step.error = busy ? "the board did not settle"
                              : "the board took no move for " +
                                    std::to_string(static_cast<int>(kTouchPatience)) +
                                    " s (a dialog over it?)";
            return Status::Failed;
        }
        return Status::Running;
    }
    // An ignored drag leaves _freeSince alone, so repeated tries add up to this limit instead of
    // going on for ever.
    if (step.elapsed - _freeSince > kTouchPatience) {
        step.error = "the board took none of the drags for " +
                     std::to_string(static_cast<int>(kTouchPatience)) + " s";
        return Status::Failed;
    }
    const JewelSwap& swap =
        swaps[static_cast<std::size_t>(engine::random(0, static_cast<int>(swaps.size()) - 1))];
    _from = cellPoint(board, swap.from);
    _to = cellPoint(board, swap.to);
    _dragFrame = 0;
    _phase = Phase::Dragging;
    touch(engine::EventTouch::Code::Began, _from);
    return Status::Running;
}

}  // namespace tessaro::desktop
