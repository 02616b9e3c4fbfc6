/*
 * Sets up a JewelGame and starts it. A mission goes from build on to buildWithMap with the path of
 * its level's map, while the other modes get a matrix sized by sizeOf. Both paths take the mode
 * from GameDefine and read success from the board's width and height at the end.
 */
#include "game/board/JewelModeSetup.h"

#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/level/LevelChecker.h"

// Switches are only set to 1 here and none is cleared, so this expects a board not yet configured
// for another mode.
void JewelModeSetup::configure(JewelGame& board, GameMode mode) {
    switch (mode) {
        case GameMode::Mission:
            board.setGameConfig(CONFIG_SHUFFLE, 1);
            board.setGameConfig(CONFIG_CLEAR_SPECIAL, 1);
            break;
        case GameMode::Time:
            board.setGameConfig(CONFIG_CLOCK, 1);
            board.setGameConfig(CONFIG_SHUFFLE, 1);
            break;
        case GameMode::Special:
            board.setGameConfig(CONFIG_BUTTERFLY, 1);
            board.setGameConfig(CONFIG_SHUFFLE, 1);
            break;
        case GameMode::Classic:
            break;
    }
}

JewelBoardSize JewelModeSetup::sizeOf(GameMode mode) {
    switch (mode) {
        case GameMode::Mission:
            return {};
        case GameMode::Special:
            return {8, 10};
        case GameMode::Classic:
        case GameMode::Time:
            break;
    }
    return {8, 8};
}

std::string JewelModeSetup::missionMap(int level) {
    return "map/map" + std::to_string(level) + ".txt";
}

std::vector<std::string> JewelModeSetup::missionFindings(int level) {
    return LevelChecker(JewelGame::kMaxWidth, JewelGame::kMaxHeight).checkFile(missionMap(level));
}

bool JewelModeSetup::build(JewelGame& board) {
    const GameMode mode = GameDefine::getInstance()->getMode();
    if (mode == GameMode::Mission) {
        // Returns before the configure call below, because buildWithMap makes that call itself.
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
    configure(board, GameDefine::getInstance()->getMode());
    board.createWithMap(path);
    // Calling an empty std::function throws std::bad_function_call, so the default argument has to
    // be skipped.
    if (beforeStart) {
        beforeStart(board);
    }
    board.startGame();
    return board.getWidth() > 0 && board.getHeight() > 0;
}
