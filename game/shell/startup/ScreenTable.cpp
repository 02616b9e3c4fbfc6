#include "game/shell/startup/ScreenTable.h"

#include "game/play/ChooseScene.h"
#include "game/play/GameScene.h"
#include "game/play/SelectTargetScene.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/screens/HomeScene.h"
#include "game/shell/screens/SplashScene.h"

namespace ScreenTable {

void registerScreens() {
    BaseScene::registerScreen(SCENE_TYPE_SPLASH, {.create = [] { return SplashScene::scene(); }});
    BaseScene::registerScreen(
        SCENE_TYPE_HOME,
        {.create = [] { return HomeScene::scene(); },
         .startEffect = [](WScene* screen,
                           float delay) { static_cast<HomeScene*>(screen)->startEffect(delay); },
         .updateRewardCount =
             [](WScene* screen) { static_cast<HomeScene*>(screen)->_updateRewardCount(); }});
    BaseScene::registerScreen(
        SCENE_TYPE_CHOOSE,
        {.create = [] { return ChooseScene::scene(); },
         .updateRewardCount =
             [](WScene* screen) { static_cast<ChooseScene*>(screen)->_updateRewardCount(); }});
    BaseScene::registerScreen(SCENE_TYPE_SELECT_TARGET,
                              {.create = [] { return SelectTargetScene::scene(); }});
    BaseScene::registerScreen(
        SCENE_TYPE_GAME,
        {.create = [] { return GameScene::scene(); },
         .updateSpecialCount =
             [](WScene* screen) { static_cast<GameScene*>(screen)->_updateSpecialCount(); }});
}

void registerDialogs() {}

}  // namespace ScreenTable
