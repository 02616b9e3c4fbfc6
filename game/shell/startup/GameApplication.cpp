#include "game/shell/startup/GameApplication.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/audio/ChunkCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "game/board/GameDefine.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/services/BridgeServices.h"
#include "game/bridge/services/DownloadImageController.h"
#include "game/level/MapReader.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WDesign.h"
#include "game/libs/WFile.h"
#include "game/libs/WSupport.h"
#include "game/libs/WXmlReader.h"
#include "game/progress/AchievementController.h"
#include "game/progress/DatabaseController.h"
#include "game/progress/SettingController.h"
#include "game/protection/AssetKey.h"
#include "game/protection/CipherFileUtils.h"
#include "game/protection/CipherStore.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"
#include "game/shell/screens/SplashScene.h"
#include "game/shell/startup/AssetSearchPaths.h"
#include "game/shell/startup/ScreenTable.h"

void GameApplication::installProtection() {
    // A fresh file access takes the asset root and the writable directory from the settings.
    engine::FileUtils::setInstance(std::make_unique<protection::CipherFileUtils>());
    protection::CipherFileUtils::setKeyResources(protection::assetKey());
    auto* files = engine::FileUtils::getInstance();
    engine::UserDefault::setInstance(
        std::make_unique<protection::CipherStore>(files->getWritablePath() + "UserDefault.sqlite"));
}

void GameApplication::fixSizes(const engine::Size& frame) {
    // The screens are laid out for a phone or a tablet standing up. A frame wider than a 3:4
    // tablet (a monitor in full screen, a landscape window) keeps the 3:4 layout, which the
    // show-all policy letterboxes: nothing lands off the screen or over another element.
    constexpr float kWidestAspect = 4.0f / 3.0f;
    const float aspect =
        frame.width > 0 ? std::max(frame.height / frame.width, kWidestAspect) : 16.0f / 9.0f;
    WDesign::setDesignSize(engine::Size(kDesignWidth, kDesignWidth * aspect));
    WDesign::setDeviceSize(engine::Size(kDeviceWidth, kDeviceWidth * aspect));
    const engine::Size design = WDesign::getDesignSize();
    engine::Director::getInstance()->setDesignResolutionSize(design.width, design.height,
                                                             engine::ResolutionPolicy::ShowAll);
}

void GameApplication::prepareRootScene() {
    WXmlReader::getInstance()->preload("strings.data");
    auto* audio = WAudioControl::getInstance();
    audio->enableAudio(true);
    audio->enableNewEngine(false);
    auto* settings = SettingController::getInstance();
    audio->setVolumeBackground(settings->getVolumeBackground());
    audio->setVolumeEffect(settings->getVolumeSound());
    // A missing file or entry leaves no mission reachable; the log says which, and the level
    // select tells the player.
    const char* const questFile = "config/config_quest.txt";
    const std::string questText = WFile::getContentFile(questFile);
    const MapConfig quests = MapReader::getInstance()->readerMapText(questText);
    const int levels = quests.getSetting("max_level");
    if (questText.empty()) {
        engine::log("config: %s could not be read; no mission can be played", questFile);
    } else if (levels <= 0) {
        engine::log("config: %s gives \"max_level\" %d; no mission can be played", questFile,
                    levels);
    }
    GameDefine::getInstance()->setLevelMax(levels);
    // Loads the achievements (and on the very first run resets the platform's).
    AchievementController* achievements = AchievementController::getInstance();
    WHelper::getInstance()->syncAchievementHook = [achievements] {
        achievements->pushAchievement();
    };
    // Claims made offline reach the game service on the next start with a network.
    if (WHelper::getInstance()->isNetworked()) {
        achievements->pushAchievement();
    }
}

void GameApplication::registerScreensAndDialogs() {
    ScreenTable::registerAll();
    // The video answers, the promotion request and its dialog.
    BridgeServices::install();
    SplashScene::setDownloadCleaner([] { DownloadImageController::removeLastRunPictures(); });
}

void GameApplication::installHooks() {
    auto* database = DatabaseController::getInstance();
    TopLayer::setSpecialStock([database] { return database->getSpecialCount(); });
    database->setSpecialAddedHook([] {
        if (TopLayer::hasInstance()) {
            TopLayer::getInstance()->updateSpecialNotify();
        }
    });
    // The player hears once a run that progress is not being kept; play goes on.
    engine::UserDefault::getInstance()->setUnsavedHandler(
        [told = false](const std::string& why) mutable {
            if (told || !TopLayer::hasInstance()) {
                return;
            }
            told = true;
            TopLayer::getInstance()->showNotice(kUnsavedNotice + why);
        });
}

bool GameApplication::applicationDidFinishLaunching() {
    installProtection();
    auto* director = engine::Director::getInstance();
    // A host that made no view of its own gets the phone-shaped one, 600 units high.
    const bool ownView = director->getFrameSize().width <= 0;
    if (ownView) {
        director->setFrameSize(kViewWidth, kViewHeight);
    }
    fixSizes(director->getFrameSize());
    if (ownView) {
        const engine::Size device = WDesign::getDeviceSize();
        director->setFrameSize(kFrameHeight * device.width / device.height, kFrameHeight);
    }
    engine::FileUtils::getInstance()->setSearchPaths(assetSearchPaths());
    GameDefine::getInstance()->setTypeGame(numberOf(GameMode::Time));
    GameDefine::getInstance()->setLevelGame(1);

    prepareRootScene();
    registerScreensAndDialogs();
    installHooks();
    BaseScene::getInstance()->setQuitHandler(_host.quit);

    auto* stage = engine::Scene::create();
    stage->addChild(BaseScene::getInstance());
    director->runWithScene(stage);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    WAudioControl::getInstance()->pauseAll();
}

void GameApplication::applicationDidReceiveMemoryWarning() {
    auto* textures = engine::TextureCache::getInstance();
    const std::size_t pictures =
        WSupport::releaseLargeUnusedPictures().size() + textures->dropPrefetched().size();
    textures->removeUnusedTextures();
    const std::size_t sounds = engine::ChunkCache::getInstance().releaseIdle();
    engine::log("Low memory: let go of %zu pictures not on show and %zu sounds not playing",
                pictures, sounds);
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    WAudioControl::getInstance()->resumeAll();
}
