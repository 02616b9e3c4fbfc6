#include "game/shell/startup/ScreenTable.h"

#include "game/play/ChooseScene.h"
#include "game/play/GameScene.h"
#include "game/play/SelectTargetScene.h"
#include "game/progress/BoxAchievement.h"
#include "game/progress/BoxSetting.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/screens/HomeScene.h"
#include "game/shell/screens/SplashScene.h"

namespace ScreenTable {

void registerScreens() {
    // Each screen's own backgrounds, a megabyte or more each: only what is on show is held.
    // The loading screen's flask frames are small, but no later screen shows them again.
    BaseScene::registerScreen(
        SCENE_TYPE_SPLASH,
        {.create = [] { return SplashScene::scene(); },
         .ownPictures = {"bg/bg_loading.png", "item/loading_01.png", "item/loading_02.png",
                         "item/loading_03.png", "item/loading_04.png", "item/loading_05.png"}});
    BaseScene::registerScreen(
        SCENE_TYPE_HOME,
        {.create = [] { return HomeScene::scene(); },
         .startEffect = [](WScene* screen,
                           float delay) { static_cast<HomeScene*>(screen)->startEffect(delay); },
         .updateRewardCount =
             [](WScene* screen) { static_cast<HomeScene*>(screen)->_updateRewardCount(); },
         .ownPictures = {"bg/bg_home.png", "bg/bg_lab.png", "text/title2.png"}});
    BaseScene::registerScreen(
        SCENE_TYPE_CHOOSE,
        {.create = [] { return ChooseScene::scene(); },
         .updateRewardCount =
             [](WScene* screen) { static_cast<ChooseScene*>(screen)->_updateRewardCount(); },
         .ownPictures = {"bg/bg2.png", "item/btn_classic.png", "item/btn_mission.png",
                         "item/btn_special_mode.png", "item/btn_time.png"}});
    BaseScene::registerScreen(
        SCENE_TYPE_SELECT_TARGET,
        {.create = [] { return SelectTargetScene::scene(); }, .ownPictures = {"bg/bg2.png"}});
    BaseScene::registerScreen(
        SCENE_TYPE_GAME,
        {.create = [] { return GameScene::scene(); },
         .updateSpecialCount =
             [](WScene* screen) { static_cast<GameScene*>(screen)->_updateSpecialCount(); },
         .ownPictures = {"ingame/bg_main.png", "ingame/bg_up_ingame.png", "ingame/bg_decor.png",
                         "text/text_cool.png", "text/text_great.png", "text/text_excellence.png",
                         "text/text_perfect.png"},
         // The board's frame, its pieces and their effects, in the order a game shows them:
         // none is shown before a game.
         .ownFolders = {"ingame/", "effect/", "fx/"},
         // What a classic game plays in its ordinary run: no frame of play decodes a sound.
         .ownSounds = {"sound/snd_ready_go.mp3", "sound/snd_object_fell_1.mp3",
                       "sound/snd_object_fell_2.mp3", "sound/snd_object_fell_3.mp3",
                       "sound/snd_object_fell_4.mp3", "sound/snd_object_fell_5.mp3",
                       "sound/snd_add_flame.mp3", "sound/snd_effect_flame.mp3",
                       "sound/snd_effect_hyper.mp3", "sound/snd_box_break.mp3",
                       "sound/snd_voice_cool.mp3", "sound/snd_voice_great.mp3",
                       "sound/snd_voice_excellence.mp3", "sound/snd_voice_perfect.mp3",
                       "sound/snd_game_over.mp3"}});
}

void registerDialogs() {
    // The close callback arrives by value, so moving it on into the box empties only this lambda's
    // own copy.
    TopLayer::registerDialog(TopLayer::Dialog::Setting, [](std::function<void()> close) {
        BoxSetting* box = BoxSetting::create();
        box->setCloseCallback(std::move(close));
        return box;
    });
    TopLayer::registerDialog(TopLayer::Dialog::Achievement, [](std::function<void()> close) {
        BoxAchievement* box = BoxAchievement::create();
        box->setCloseCallback(std::move(close));
        // A claimed reward changes the badges of home and the mode choice.
        box->setClaimedCallback([] { BaseScene::getInstance()->updateRewardCount(); });
        return box;
    });
}

}  // namespace ScreenTable
