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

bool JewelMoveDriver::settle(float limit) {
    auto* director = engine::Director::getInstance();
    for (float waited = 0; waited < limit; waited += engine::Director::kFrameStep) {
        if (_board.getCanTouch() || ended()) {
            return true;
        }
        director->advance(engine::Director::kFrameStep);
    }
    return _board.getCanTouch() || ended();
}

bool JewelMoveDriver::endGame(float limit) {
    _board.sendAction(ACTION_END_SPECIAL);
    auto* director = engine::Director::getInstance();
    // The clearance runs with input on: only the end report says it is done.
    for (float waited = 0; waited < limit && !ended(); waited += engine::Director::kFrameStep) {
        director->advance(engine::Director::kFrameStep);
    }
    return ended();
}
