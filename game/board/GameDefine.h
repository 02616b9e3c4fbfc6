// GameDefine: which game is being played: the mode (1 mission, 2 classic, 3 time, 4 special),
// the mission level, and the last mission level. The mode and level screens set it and the
// game scene and the board read it; it is the only way the choice travels between screens.
//
//     GameDefine::getInstance()->setTypeGame(3);
//     int level = GameDefine::getInstance()->getLevelGame();
#pragma once

#include "game/board/GameMode.h"

class GameDefine {
  public:
    static GameDefine* getInstance();

    int getTypeGame() const { return _typeGame; }
    GameMode getMode() const { return gameModeOf(_typeGame); }
    void setTypeGame(int type) { _typeGame = type; }
    int getLevelGame() const { return _levelGame; }
    void setLevelGame(int level) { _levelGame = level; }
    int getLevelMax() const { return _levelMax; }
    void setLevelMax(int level) { _levelMax = level; }

  private:
    GameDefine() = default;
    int _typeGame = 1;
    int _levelGame = 1;
    int _levelMax = 1;
};
