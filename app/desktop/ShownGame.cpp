#include "app/desktop/ShownGame.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/JewelGame.h"
#include "game/libs/WButtonSprite.h"
#include "game/play/GameScene.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"

namespace tessaro::desktop {

GameScene* shownGame() {
    if (!BaseScene::hasInstance() || BaseScene::getInstance()->isChanging() ||
        BaseScene::getInstance()->getCurrentType() != SCENE_TYPE_GAME) {
        return nullptr;
    }
    return static_cast<GameScene*>(BaseScene::getInstance()->getCurrentScreen());
}

bool takesMoves(const GameScene& game) {
    const JewelGame* board = game.getBoard();
    const WButtonSprite* pause = game.getPauseButton();
    // The pause button comes alive when play starts (after the entrance, after the quest
    // dialog) and the game scene keeps it off while the game ends.
    return board && board->getCanTouch() && !game.getEndGame() && !game.getQuestDialog() && pause &&
           pause->isTouchEnabled() &&
           engine::Director::getInstance()->getEventDispatcher()->isEnabled() &&
           !(TopLayer::hasInstance() && TopLayer::getInstance()->shownDialog());
}

bool boardTakesKeys(const GameScene& game) {
    return game.getBoard() && !game.getEndGame() &&
           !(TopLayer::hasInstance() && TopLayer::getInstance()->shownDialog());
}

engine::Vec2 cellPoint(const JewelGame& board, const Jewel_Main_Struct& cell) {
    return board.convertToWorldSpace(board._getPositionByXY(cell.x, cell.y));
}

}  // namespace tessaro::desktop
