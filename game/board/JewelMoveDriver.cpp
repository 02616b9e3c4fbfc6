#include "game/board/JewelMoveDriver.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/JewelCallbackLog.h"
#include "game/board/JewelGame.h"

namespace {
void touchCell(engine::EventTouch::Code code, const JewelGame& board, int x, int y) {
    const engine::Vec2 point = board.convertToWorldSpace(board._getPositionByXY(x, y));
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchAtDesignPoint(code, 0,
                                                                                      point);
}
}  // namespace

void JewelMoveDriver::drag(int x1, int y1, int x2, int y2) {
    // The flag covers just the three touches. It is cleared before the frame runs, so callbacks
    // made during that frame arrive with it off.
    _log.setBetweenFrames(true);
    touchCell(engine::EventTouch::Code::Began, _board, x1, y1);
    touchCell(engine::EventTouch::Code::Moved, _board, x2, y2);
    touchCell(engine::EventTouch::Code::Ended, _board, x2, y2);
    _log.setBetweenFrames(false);
    engine::Director::getInstance()->advance(engine::Director::kFrameStep);
}

bool JewelMoveDriver::ended() const {
    return _log.endReports() > 0;
}

float JewelMoveDriver::_runFrames(float waited, float limit) {
    constexpr float kStep = engine::Director::kFrameStep;
    auto* director = engine::Director::getInstance();
    if (!_skipsLooks) {
        director->advance(kStep);
        return waited + kStep;
    }
    // The frames left before the limit, counted as the frame by frame loop counts them, so
    // that a board that does not settle stops on the same frame.
    int left = 0;
    for (float after = waited; after < limit && left < engine::Director::kLongestQuietSteps;
         after += kStep) {
        ++left;
    }
    for (int ran = director->advanceToNextRuleChange(left); ran > 0; --ran) {
        waited += kStep;
    }
    return waited;
}

bool JewelMoveDriver::settle(float limit) {
    // Whether the board takes touches changes only on a frame that may change a rule.
    for (float waited = 0; waited < limit;) {
        if (_board.getCanTouch() || ended()) {
            return true;
        }
        waited = _runFrames(waited, limit);
    }
    return _board.getCanTouch() || ended();
}

bool JewelMoveDriver::endGame(float limit) {
    _board.sendAction(ACTION_END_SPECIAL);
    // The clearance runs with input on: only the end report says it is done.
    for (float waited = 0; waited < limit && !ended();) {
        waited = _runFrames(waited, limit);
    }
    return ended();
}
