/*
 * Sets up the services the game code relies on and then runs the preview scene. The order matters:
 * file access and the store come first, then the sizes the scene lays itself out by, then the game
 * selection, audio and node pools. Leaving the foreground stops the animation and pauses audio,
 * and returning undoes both.
 */
#include "app/desktop/BoardPreviewApplication.h"

#include <memory>

#include "app/desktop/BoardPreviewScene.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/board/GameDefine.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WDesign.h"
#include "game/libs/WPoolManager.h"
#include "game/protection/AssetKey.h"
#include "game/protection/CipherFileUtils.h"
#include "game/protection/CipherStore.h"

namespace tessaro::desktop {

void BoardPreviewApplication::installProtection() {
    // A fresh file access takes the asset root and the writable directory from the settings,
    // which the command line has already written into the environment.
    engine::FileUtils::setInstance(std::make_unique<protection::CipherFileUtils>());
    protection::CipherFileUtils::setKeyResources(protection::assetKey());
    auto* files = engine::FileUtils::getInstance();
    // The store's path comes from the file access installed above, so these two steps cannot
    // change places.
    engine::UserDefault::setInstance(
        std::make_unique<protection::CipherStore>(files->getWritablePath() + "UserDefault.sqlite"));
    files->setSearchPaths({"Resources_origin//", "Resources_en//"});
}

void BoardPreviewApplication::fixSizes() {
    auto* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    // A 1080 x 1920 frame gives an aspect of about 1.78, so a design size of 480 x 853 and a
    // device size of 800 x 1422. A frame without width falls back to 16:9 instead of dividing by
    // zero.
    const float aspect = frame.width > 0 ? frame.height / frame.width : 16.0f / 9.0f;
    WDesign::setDesignSize(engine::Size(kDesignWidth, kDesignWidth * aspect));
    WDesign::setDeviceSize(engine::Size(kDeviceWidth, kDeviceWidth * aspect));
    const engine::Size design = WDesign::getDesignSize();
    director->setDesignResolutionSize(design.width, design.height,
                                      engine::ResolutionPolicy::ShowAll);
}

bool BoardPreviewApplication::applicationDidFinishLaunching() {
    installProtection();
    fixSizes();
    // The start-up selection; the preview then chooses the classic mode as the mode screen would.
    GameDefine::getInstance()->setTypeGame(3);
    GameDefine::getInstance()->setLevelGame(1);

    auto* audio = WAudioControl::getInstance();
    audio->enableAudio(true);
    audio->enableNewEngine(false);
    audio->setVolumeBackground(1.0f);
    audio->setVolumeEffect(1.0f);

    // The pools are filled before the scene is created, because creating it already deals the
    // first board.
    auto* pool = WPoolManager::getInstance();
    pool->preload(WPoolManager::kSprite, kPreloadCount);
    pool->preload(WPoolManager::kLabel, kPreloadCount);

    auto* scene = BoardPreviewScene::create();
    scene->setOnBack(_onBack);
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

void BoardPreviewApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    WAudioControl::getInstance()->pauseAll();
}

void BoardPreviewApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    WAudioControl::getInstance()->resumeAll();
}

}  // namespace tessaro::desktop
