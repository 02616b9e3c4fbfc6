/*
 * Asks for the findings on a level's map and branches on them: with none, the level is stored and
 * then the scene changes to the game; with any, they are logged, the level select is shown if
 * needed and a notice put up.
 */
#include "game/play/MissionEntry.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelModeSetup.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"

bool MissionEntry::open(int level) {
    const std::vector<std::string> findings = JewelModeSetup::missionFindings(level);
    if (findings.empty()) {
        GameDefine::getInstance()->setLevelGame(level);
        BaseScene::getInstance()->changeScene(SCENE_TYPE_GAME);
        return true;
    }
    std::string why;
    for (const std::string& finding : findings) {
        // The separator is left out while why is still empty, so findings a and b join as "a; b".
        why += (why.empty() ? "" : "; ") + finding;
    }
    engine::log("level: %s cannot be played: %s", JewelModeSetup::missionMap(level).c_str(),
                why.c_str());
    // From the result dialog's next mission the player is taken back to the level select.
    if (BaseScene::getInstance()->getCurrentType() != SCENE_TYPE_SELECT_TARGET) {
        BaseScene::getInstance()->changeScene(SCENE_TYPE_SELECT_TARGET);
    }
    TopLayer::getInstance()->showNotice(kNotice);
    return false;
}
