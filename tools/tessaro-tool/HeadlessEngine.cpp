#include "tools/tessaro-tool/HeadlessEngine.h"

#include <cstdlib>
#include <string>

#include "BuildSettings.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace tool {

void useGameAssets() {
    const char* env = std::getenv("TESSARO_ASSETS");
    const std::string root = env && *env ? env : build_settings::kAssets;
    auto* files = engine::FileUtils::getInstance();
    if (!root.empty()) {
        files->setDefaultResourceRootPath(root);
    }
    files->setSearchPaths({"Resources_origin/", "Resources_en/"});
}

HeadlessEngine::HeadlessEngine() {
    auto* director = engine::Director::getInstance();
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
