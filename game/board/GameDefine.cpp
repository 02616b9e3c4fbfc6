/*
 * Makes the one shared instance on the first call to getInstance.
 */
#include "game/board/GameDefine.h"

GameDefine* GameDefine::getInstance() {
    static GameDefine instance;
    return &instance;
}
