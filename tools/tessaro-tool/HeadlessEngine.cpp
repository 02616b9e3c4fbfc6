/*
 * Points file access at the game's content, and brings up the shared director with no renderer and
 * an empty scene, then takes it down again. Everything here acts on process-wide singletons, so
 * two HeadlessEngine objects must not overlap: building or destroying one resets the director the
 * other relies on.
 */
#include "tools/tessaro-tool/HeadlessEngine.h"

#include <cstdio>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/shell/startup/AssetSearchPaths.h"

namespace tool {

bool useGameAssets(const char* command) {
    // As the game finds it: the setting, else the built content beside the program.
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(engine::FileUtils::defaultResourceRootPath());
    // Must come before the existence check, which looks up a relative name.
    files->setSearchPaths(assetSearchPaths());
    if (files->isFileExist(kBoardConfiguration)) {
        return true;
    }
    std::fprintf(stderr,
                 "%s: the game's configuration files are not under %s (no %s); set "
                 "TESSARO_ASSETS to the built content, such as build/release/assets\n",
                 command, files->getDefaultResourceRootPath().c_str(), kBoardConfiguration);
    return false;
}

HeadlessEngine::HeadlessEngine() {
    auto* director = engine::Director::getInstance();
    // The reset comes first so that the sizes and scene set below are not wiped by it.
    director->reset();
    director->setRenderer(nullptr);
    director->setFrameSize(480, 853);
    director->setDesignResolutionSize(480, 853, engine::ResolutionPolicy::ShowAll);
    director->runWithScene(engine::Scene::create());
}

HeadlessEngine::~HeadlessEngine() {
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace tool
