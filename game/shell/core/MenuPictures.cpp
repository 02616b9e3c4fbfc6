#include "game/shell/core/MenuPictures.h"

#include <algorithm>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WSupport.h"

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void MenuPictures::leaveScreen(int type) {
    if (type < 0 || type >= kSceneTypeCount || type == SCENE_TYPE_GAME) {
        return;
    }
    std::vector<std::string> shown = engine::SpriteFrameCache::getInstance()->largePicturesInUse(
        engine::Texture2D::kLargePixelBytes);
    if (type == SCENE_TYPE_SPLASH) {
        _loadingScreen.insert(shown.begin(), shown.end());
        return;
    }
    _shownBy[static_cast<std::size_t>(type)] = std::move(shown);
}

void MenuPictures::enterGame(bool fromMenu) {
    std::vector<std::string> freed = WSupport::releaseLargeUnusedPictures();
    std::vector<std::string> untaken = engine::TextureCache::getInstance()->dropPrefetched();
    if (!fromMenu) {
        return;
    }
    _menus.clear();
    for (std::vector<std::string>* names : {&freed, &untaken}) {
        for (std::string& name : *names) {
            if (_loadingScreen.count(name) == 0 && !contains(_menus, name)) {
                _menus.push_back(std::move(name));
            }
        }
    }
}

void MenuPictures::bringBack(int type) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    const auto missing = [&](const std::string& name) {
        return contains(_menus, name) && frames->getSpriteFrameByName(name) == nullptr;
    };
    // The coming screen's go ahead of all asked for before, even those of a change still under
    // way: each is then first once, in the order the screen showed them.
    if (type >= 0 && type < kSceneTypeCount) {
        const std::vector<std::string>& shown = _shownBy[static_cast<std::size_t>(type)];
        for (auto name = shown.rbegin(); name != shown.rend(); ++name) {
            if (missing(*name)) {
                textures->prefetchFirst(*name);
            }
        }
    }
    for (const std::string& name : _menus) {
        if (missing(name)) {
            textures->prefetch(name);
        }
    }
}

bool MenuPictures::decodeSome() {
    auto* textures = engine::TextureCache::getInstance();
    textures->decodeAhead(kSecondsPerFrame);
    return textures->isDecoding();
}
