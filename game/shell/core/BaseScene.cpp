#include "game/shell/core/BaseScene.h"

#include <algorithm>
#include <utility>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/FreedMemory.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/audio/ChunkCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WDesign.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WPreloadPlugins.h"
#include "game/libs/WSupport.h"
#include "game/progress/AchievementController.h"
#include "game/shell/core/TopLayer.h"

namespace {

engine::EventDispatcher& dispatcher() {
    return *engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

std::array<BaseScene::ScreenEntry, kSceneTypeCount>& BaseScene::screens() {
    static std::array<ScreenEntry, kSceneTypeCount> table;
    return table;
}

engine::RefPtr<BaseScene>& BaseScene::instance() {
    static engine::RefPtr<BaseScene> root;
    return root;
}

void BaseScene::registerScreen(SceneType type, ScreenEntry entry) {
    screens().at(static_cast<std::size_t>(type)) = std::move(entry);
}

BaseScene* BaseScene::getInstance() {
    auto& root = instance();
    if (!root) {
        auto* scene = new BaseScene();
        scene->autorelease();
        root = scene;
        scene->init();
    }
    return root.get();
}

bool BaseScene::hasInstance() {
    return instance() != nullptr;
}

void BaseScene::destroyInstance() {
    auto& root = instance();
    if (root) {
        root->stopAllActions();
        root->_fade->stopAllActions();
        if (root->_current) {
            WPoolManager::getInstance()->cleanObject(root->_current, true, true);
            root->_current = nullptr;
        }
        root->removeFromParent();
        root.reset();
        dispatcher().setEnabled(true);
    }
    TopLayer::destroyInstance();
}

BaseScene::BaseScene() : _designSize(WDesign::getDesignSize()) {}

bool BaseScene::init() {
    WScene::init();
    setTag(kTag);
    _fade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    addChild(_fade, kFadeZOrder);

    _content = engine::Node::create();
    _content->setScale(WDesign::getScale());
    addChild(_content, kContentZOrder);

    TopLayer* host = TopLayer::getInstance();
    host->removeFromParent();
    addChild(host, kTopLayerZOrder);
    host->setScale(WDesign::getScale());

    registerKeyback();
    attackChangeScene(SCENE_TYPE_SPLASH);
    return true;
}

void BaseScene::onEnter() {
    WScene::onEnter();
}

void BaseScene::onExit() {
    WScene::onExit();
}

void BaseScene::update(float) {
    // Runs while pictures or sounds asked for ahead are waiting to be decoded, except in the
    // frames of a swap and of the letting go after it, which have their own work (actions,
    // the swap among them, run before this update).
    if (_framesWithoutDecoding > 0) {
        --_framesWithoutDecoding;
        return;
    }
    const bool picturesLeft = _menuPictures.decodeSome();
    if (!decodeASound() && !picturesLeft) {
        unscheduleUpdate();
    }
}

bool BaseScene::decodeASound() {
    if (_soundsAhead.empty()) {
        return false;
    }
    WAudioControl::getInstance()->preloadEffect(_soundsAhead.back());
    _soundsAhead.pop_back();
    return !_soundsAhead.empty();
}

void BaseScene::decodeAheadOverFrames() {
    scheduleUpdate();
}

void BaseScene::askAhead(const std::vector<std::string>& pictures) {
    for (const std::string& picture : pictures) {
        if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) {
            engine::TextureCache::getInstance()->prefetch(picture);
        }
    }
    if (hasInstance()) {
        getInstance()->decodeAheadOverFrames();
    }
}

std::vector<std::string> BaseScene::picturesOf(const ScreenEntry& entry,
                                               const std::vector<std::string>& learned) {
    // Folder by folder, so that what a screen shows first is asked ahead first.
    std::vector<std::string> pictures = entry.ownPictures;
    for (const std::string& folder : entry.ownFolders) {
        for (const std::string& name : learned) {
            if (name.starts_with(folder) &&
                std::find(pictures.begin(), pictures.end(), name) == pictures.end()) {
                pictures.push_back(name);
            }
        }
    }
    return pictures;
}

std::set<std::string> BaseScene::picturesOnlyOthersShow(SceneType type,
                                                        const std::vector<std::string>& learned) {
    const std::vector<std::string> shown =
        picturesOf(screens().at(static_cast<std::size_t>(type)), learned);
    std::set<std::string> others;
    for (const ScreenEntry& entry : screens()) {
        for (const std::string& picture : picturesOf(entry, learned)) {
            if (std::find(shown.begin(), shown.end(), picture) == shown.end()) {
                others.insert(picture);
            }
        }
    }
    return others;
}

const BaseScene::ScreenEntry* BaseScene::entryOf(int type) const {
    if (type < 0 || type >= kSceneTypeCount) {
        return nullptr;
    }
    const ScreenEntry& entry = screens()[static_cast<std::size_t>(type)];
    return entry.create ? &entry : nullptr;
}

int BaseScene::getCurrentType() const {
    return _current ? _current->getTag() : -1;
}

void BaseScene::changeScene(SceneType type) {
    dispatcher().setEnabled(false);
    _changing = true;
    // Leaving a game asks the menus' pictures back; a change from menu to menu before they
    // are all decoded again puts the coming screen's first, so that its cover decodes them
    // and not its swap.
    const bool fromGame = getCurrentType() == SCENE_TYPE_GAME;
    if (type != SCENE_TYPE_GAME &&
        (fromGame || engine::TextureCache::getInstance()->isDecoding())) {
        _menuPictures.bringBack(type);
        decodeAheadOverFrames();
    }
    // The coming screen's backgrounds were let go or never loaded: the cover decodes them,
    // and each becomes a frame once decoded, so that the swap only finds them.
    if (const ScreenEntry* coming = entryOf(type)) {
        const std::vector<std::string> own = picturesOf(*coming, WPreloadPlugins::names());
        askAhead(own);
        _menuPictures.takeAsDecoded(own);
        // The first sounds a screen plays are decoded first.
        _soundsAhead.assign(coming->ownSounds.rbegin(), coming->ownSounds.rend());
        decodeAheadOverFrames();
    }
    _fade->stopAllActions();
    _fade->runAction(engine::Sequence::create({
        engine::FadeTo::create(kFadeInSeconds, 255),
        engine::DelayTime::create(kHoldSeconds),
        engine::CallFunc::create([this, type] { attackChangeScene(type); }),
        engine::FadeTo::create(kFadeOutSeconds, 0),
        engine::CallFunc::create([this] {
            _changing = false;
            dispatcher().setEnabled(true);
        }),
    }));
}

void BaseScene::attackChangeScene(SceneType type) {
    const ScreenEntry* entry = entryOf(type);
    if (!entry) {
        // A build without that screen keeps the one on show rather than showing nothing.
        engine::log("BaseScene: no screen registered for type %d", static_cast<int>(type));
        return;
    }
    const int leavingType = getCurrentType();
    _menuPictures.leaveScreen(leavingType);
    if (_current) {
        WScene* leaving = _current;
        _current = nullptr;
        leaving->unscheduleUpdate();
        leaving->unscheduleAllCallbacks();
        WPoolManager::getInstance()->cleanObject(leaving, true, true);
    }
    int zOrder = 1;
    auto* audio = WAudioControl::getInstance();
    switch (type) {
        case SCENE_TYPE_SPLASH:
            audio->stopAll();
            zOrder = 999;
            break;
        case SCENE_TYPE_HOME:
        case SCENE_TYPE_CHOOSE:
        case SCENE_TYPE_SELECT_TARGET:
            audio->playBackgroundMusic(kMainMusic, true, nullptr);
            break;
        case SCENE_TYPE_GAME:
            break;
    }
    WScene* screen = entry->create();
    if (!screen) {
        engine::log("BaseScene: the screen of type %d could not be built", static_cast<int>(type));
        return;
    }
    screen->setTag(type);
    _content->addChild(screen, zOrder);
    _current = screen;
    _framesWithoutDecoding = 2;
    if (!_afterSwap.empty()) {
        askAhead(_afterSwap);
        _menuPictures.takeAsDecoded(_afterSwap);
        _afterSwap.clear();
    }
    // A game lets the menus' backgrounds (megabytes each) and the loading screen's go, at the
    // next frame: the swap's frame has the game to build. Between menu screens they stay,
    // preloaded, so that no change decodes them in the frame of its swap; leaving the game
    // brings the menus' back behind the cover.
    if (type == SCENE_TYPE_GAME) {
        const bool fromMenu = leavingType != SCENE_TYPE_GAME;
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0), engine::CallFunc::create([this, fromMenu, entry] {
                 _menuPictures.enterGame(fromMenu, picturesOf(*entry, WPreloadPlugins::names()));
                 engine::returnFreedMemory();
             })}));
    } else if (leavingType >= 0) {
        // From one menu to another only the screen left's own backgrounds go (the dialogs'
        // pictures stay for the next screen), also a frame later.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0),
             engine::CallFunc::create([this, leavingType] { letGoWhatWasOwnedBy(leavingType); })}));
    }
    if (_entranceOnArrival) {
        _entranceOnArrival = false;
        if (type == SCENE_TYPE_HOME) {
            runHomeEntrance();
        }
    }
}

void BaseScene::letGoWhatWasOwnedBy(int leftType) {
    const ScreenEntry* left = entryOf(leftType);
    if (left && leftType != getCurrentType()) {
        const std::vector<std::string> own = picturesOf(*left, WPreloadPlugins::names());
        WSupport::releaseUnusedPictures(own);
        // Those it left too soon to take are not decoded for nothing.
        for (const std::string& picture : own) {
            engine::TextureCache::getInstance()->dropPrefetched(picture);
        }
        engine::returnFreedMemory();
        // A sound still playing (the game's last) stays until the next release.
        engine::ChunkCache::getInstance().releaseIdle(left->ownSounds);
    }
}

void BaseScene::startEffect() {
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kEntranceDelay),
        engine::CallFunc::create([this] {
            // The wait and the swap end on the same frame; whichever runs first, the entrance
            // starts on that frame as the fade-out begins.
            if (getCurrentType() == SCENE_TYPE_HOME) {
                runHomeEntrance();
            } else {
                _entranceOnArrival = _changing;
            }
        }),
    }));
}

void BaseScene::runHomeEntrance() {
    const ScreenEntry* home = entryOf(SCENE_TYPE_HOME);
    if (getCurrentType() == SCENE_TYPE_HOME && home && home->startEffect) {
        home->startEffect(_current, kEntranceDelay);
    }
}

int BaseScene::rewardCount() {
    return AchievementController::getInstance()->getRewardCount(-1);
}

void BaseScene::updateSpecialCount() {
    const ScreenEntry* game = entryOf(SCENE_TYPE_GAME);
    if (_current && _current->getTag() == SCENE_TYPE_GAME && game && game->updateSpecialCount) {
        game->updateSpecialCount(_current);
    }
}

void BaseScene::updateRewardCount() {
    const int type = getCurrentType();
    if (type != SCENE_TYPE_HOME && type != SCENE_TYPE_CHOOSE) {
        return;
    }
    const ScreenEntry* entry = entryOf(type);
    if (entry && entry->updateRewardCount) {
        entry->updateRewardCount(_current);
    }
}

void BaseScene::onKeyBack() {
    // The fade switches input off, but a key sent straight to the scene must not cut a change
    // short either.
    if (_changing) {
        return;
    }
    if (TopLayer::getInstance()->handleBack()) {
        return;
    }
    if (_current) {
        _current->onKeyBack();
    }
}

void BaseScene::quitFromBack() {
    if (_quitHandler) {
        _quitHandler();
    }
}
