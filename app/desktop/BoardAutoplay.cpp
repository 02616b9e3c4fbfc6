#include "app/desktop/BoardAutoplay.h"

#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/JewelGame.h"
#include "game/play/GameScene.h"
#include "game/shell/core/BaseScene.h"

namespace tessaro::desktop {
namespace {

using Status = ScriptRunner::Status;

void touch(engine::EventTouch::Code code, const engine::Vec2& design) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchAtDesignPoint(code, 0,
                                                                                      design);
}

engine::Vec2 cellPoint(const JewelGame& board, const Jewel_Main_Struct& cell) {
    return board.convertToWorldSpace(board._getPositionByXY(cell.x, cell.y));
}

GameScene* shownGame() {
    if (!BaseScene::hasInstance() || BaseScene::getInstance()->isChanging() ||
        BaseScene::getInstance()->getCurrentType() != SCENE_TYPE_GAME) {
        return nullptr;
    }
    return static_cast<GameScene*>(BaseScene::getInstance()->getCurrentScreen());
}

}  // namespace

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
    _busySince = now;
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
        const float t = static_cast<float>(_dragFrame) / kDragFrames;
        touch(engine::EventTouch::Code::Moved, _from + (_to - _from) * t);
        if (_dragFrame < kDragFrames) {
            return Status::Running;
        }
        touch(engine::EventTouch::Code::Ended, _to);
        ++_made;
        _phase = Phase::Waiting;
        _busySince = step.elapsed;
        return Status::Running;
    }
    // The board turns input off for a whole move and its cascade; the next move waits for it.
    const bool settled = board.getCanTouch();
    if (settled && _made >= _limit) {
        return Status::Done;
    }
    const std::vector<JewelSwap> swaps = settled ? board.findSwaps() : std::vector<JewelSwap>{};
    if (swaps.empty()) {
        if (step.elapsed - _busySince > kSettleLimit) {
            step.error = "the board did not settle";
            return Status::Failed;
        }
        return Status::Running;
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
