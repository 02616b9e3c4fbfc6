#include "game/board/JewelModeSetup.h"

#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/level/LevelChecker.h"

void JewelModeSetup::configure(JewelGame& board, int mode) {
    switch (mode) {
        case kMission:
            board.setGameConfig(CONFIG_SHUFFLE, 1);
            board.setGameConfig(CONFIG_CLEAR_SPECIAL, 1);
            break;
        case kTime:
            board.setGameConfig(CONFIG_CLOCK, 1);
            board.setGameConfig(CONFIG_SHUFFLE, 1);
            break;
        case kSpecial:
            board.setGameConfig(CONFIG_BUTTERFLY, 1);
            board.setGameConfig(CONFIG_SHUFFLE, 1);
            break;
        default:
            break;
    }
}

JewelBoardSize JewelModeSetup::sizeOf(int mode) {
    switch (mode) {
        case kMission:
            return {};
        case kSpecial:
            return {8, 10};
        default:
            return {8, 8};
    }
}

std::string JewelModeSetup::missionMap(int level) {
    return "map/map" + std::to_string(level) + ".txt";
}

std::vector<std::string> JewelModeSetup::missionFindings(int level) {
    return LevelChecker(JewelGame::kMaxWidth, JewelGame::kMaxHeight).checkFile(missionMap(level));
}

bool JewelModeSetup::build(JewelGame& board) {
    const int mode = GameDefine::getInstance()->getTypeGame();
    if (mode == kMission) {
        return buildWithMap(board, missionMap(GameDefine::getInstance()->getLevelGame()));
    }
    configure(board, mode);
    const JewelBoardSize size = sizeOf(mode);
    board.createMatrix(size.width, size.height);
    board.startGame();
    return board.getWidth() > 0 && board.getHeight() > 0;
}

bool JewelModeSetup::buildWithMap(JewelGame& board, const std::string& path,
                                  const std::function<void(JewelGame&)>& beforeStart) {
    configure(board, GameDefine::getInstance()->getTypeGame());
    board.createWithMap(path);
    if (beforeStart) {
        beforeStart(board);
    }
    board.startGame();
    return board.getWidth() > 0 && board.getHeight() > 0;
}
