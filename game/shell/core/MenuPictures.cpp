/*
 * Keeps lists of picture names, not textures, so that large menu pictures can be freed for a game
 * and asked for again afterwards. Leaving a screen records what it showed, entering the game turns
 * what was freed into the list to restore, and going back queues that list with the coming
 * screen's pictures in front. The calls must come in that order, because each reads what the one
 * before stored. A call per frame then decodes a little and turns finished pictures into frames.
 */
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

// The game's own pictures are not recorded, and an out-of-range type is ignored because it would
// index past _shownBy. The splash screen's names go into a separate set, which enterGame uses to
// keep them off the list to restore.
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

void MenuPictures::enterGame(bool fromMenu, const std::vector<std::string>& gamePictures) {
    auto* textures = engine::TextureCache::getInstance();
    // The board's pieces and effects become frames as they are decoded, over the fade-in.
    takeAsDecoded(gamePictures);
    // The game's pictures must be in _takeAhead by now, since the test handed to dropPrefetched
    // spares just the names found there.
    std::vector<std::string> freed = WSupport::releaseLargeUnusedPictures();
    std::vector<std::string> untaken = textures->dropPrefetched(
        [this](const std::string& path) { return contains(_takeAhead, path); });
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
        // Each call puts its picture at the front, so the list is walked backwards: for A, B, C
        // the calls go C, B, A and the queue ends up as A, B, C.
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
    takeDecoded();
    return textures->isDecoding();
}

void MenuPictures::takeAsDecoded(const std::vector<std::string>& pictures) {
    auto* textures = engine::TextureCache::getInstance();
    for (const std::string& name : pictures) {
        if (textures->isPrefetching(name) && !contains(_takeAhead, name)) {
            _takeAhead.push_back(name);
        }
    }
    takeDecoded();
}

// Names no longer being prefetched are dropped from the list without being taken. With A decoded,
// B no longer prefetched and C still decoding, A is taken, the loop stops at C, and the erase
// leaves C as the first entry for the next frame.
void MenuPictures::takeDecoded() {
    // They are decoded in the order asked: the first still decoding ends this frame's taking.
    auto* textures = engine::TextureCache::getInstance();
    auto name = _takeAhead.begin();
    for (; name != _takeAhead.end(); ++name) {
        if (textures->isPrefetching(*name)) {
            if (!textures->isDecoded(*name)) {
                break;
            }
            WSupport::checkTextureCache(*name, false);
        }
    }
    _takeAhead.erase(_takeAhead.begin(), name);
}
