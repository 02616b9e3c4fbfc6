/*
 * Registers the request hook and the dialog factory; the hook looks up RequestController when it
 * runs, so installing sends nothing.
 */
#include "game/bridge/services/BridgeServices.h"

#include "game/bridge/WHelper.h"
#include "game/bridge/services/BoxNewGame.h"
#include "game/bridge/services/RequestController.h"
#include "game/bridge/services/VideoController.h"
#include "game/shell/core/TopLayer.h"

namespace BridgeServices {

void install() {
    // The pointer is dropped: the call makes the instance exist.
    VideoController::getInstance();
    WHelper::getInstance()->requestNewGameHook = [] {
        RequestController::getInstance()->requestNewGame();
    };
    TopLayer::registerDialog(TopLayer::Dialog::NewGame, BoxNewGame::dialogFactory());
}

}  // namespace BridgeServices
