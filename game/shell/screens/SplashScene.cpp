#include "game/shell/screens/SplashScene.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/scene/Label.h"
#include "engine/scene/PngDecoder.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WFile.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WPreloadPlugins.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/shell/core/BaseScene.h"

namespace {

constexpr const char* kBackground = "bg/bg_loading.png";
constexpr const char* kFlaskFrames = "item/loading_0%d.png";
constexpr int kFlaskFrameCount = 5;
constexpr float kFrameSeconds = 0.1f;
constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr float kLabelBelow = 120;

// The loading screen's pictures are what the first frame waits for: the quick decoder reads
// them (the background in a third of the usual time) and hands them to the texture cache,
// where their sprites find them. A picture it does not take is read the usual way.
void decodeQuickly(const std::string& name) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr ||
        engine::TextureCache::getInstance()->getTextureForKey(name) != nullptr) {
        return;
    }
    const engine::Data bytes = engine::FileUtils::getInstance()->getDataFromFile(name);
    if (engine::Texture2D* texture = engine::PngDecoder::createTexture(bytes, name)) {
        engine::TextureCache::getInstance()->addTexture(texture, name);
    }
}

std::function<void()>& downloadCleaner() {
    static std::function<void()> cleaner;
    return cleaner;
}

}  // namespace

SplashScene* SplashScene::scene() {
    return engine::makeAutoreleased<SplashScene>();
}

bool SplashScene::init() {
    WScene::init();
    const engine::Size size = getSize();
    decodeQuickly(kBackground);
    for (int frame = 1; frame <= kFlaskFrameCount; ++frame) {
        decodeQuickly(WSupport::formatFrameName(kFlaskFrames, frame));
    }
    WSprite* background = WSprite::create(kBackground);
    background->setAnchorPoint(engine::Vec2(0.5f, 0));
    background->setPosition(size.width / 2, 0);
    addChild(background);

    // The flask fills up through frames 1 to 5 and drains back through 4 to 2, for ever.
    auto* flask = engine::Sprite::create();
    const engine::Vec2 centre = background->convertToNodeSpace(
        convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    flask->setPosition(centre);
    background->addChild(flask);
    auto* up = WSupport::createAnimateFrom(kFlaskFrames, 1, kFlaskFrameCount, kFrameSeconds, true);
    auto* down =
        WSupport::createAnimateFrom(kFlaskFrames, kFlaskFrameCount - 1, 2, kFrameSeconds, true);
    if (up && down) {
        flask->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
    }
    auto* label = engine::Label::createWithTTF("LOADING", kFont, 40);
    label->setPosition(centre - engine::Vec2(0, kLabelBelow));
    background->addChild(label);

    runAction(engine::Sequence::create({
        engine::DelayTime::create(kRestSeconds),
        engine::CallFunc::create([this] { _startPreload(); }),
    }));
    return true;
}

void SplashScene::_startPreload() {
    _steps = preloadSteps();
    _preloadSeconds = 0;
    scheduleUpdate();
}

void SplashScene::update(float dt) {
    // The work is spread over the second rest. Home comes when the rest is over, whatever the
    // machine: what a slow one has left is done in that last frame.
    _preloadSeconds += dt;
    if (_preloadSeconds < kRestSeconds) {
        _steps.runFor(kPreloadSecondsPerFrame);
        return;
    }
    _steps.runAll();
    unscheduleUpdate();
    finish();
}

LoadingSteps SplashScene::preloadSteps() {
    LoadingSteps steps;
    // The sound device opens here, behind the loading screen: not before the first frame,
    // and not in the middle of the home screen's entrance with its music.
    steps.add([] { engine::AudioDevice::getInstance().isReady(); });
    for (const char* kind : {WPoolManager::kSprite, WPoolManager::kLabel}) {
        for (int made = 0; made < kPoolSize; made += kPoolBatch) {
            steps.add([kind] { WPoolManager::getInstance()->preload(kind, kPoolBatch); });
        }
    }
    steps.add([] {
        if (downloadCleaner()) {
            downloadCleaner()();
        }
    });
    steps.add([] { copyPreloadList(); });
    // The learned list's pictures: asked for ahead, decoded a share of each frame (a large
    // one over several), then made into frames a batch at a time. The backgrounds of the
    // screens after home, and the board's pieces and effects, are left to the cover of the
    // change to each.
    auto names = std::make_shared<std::vector<std::string>>();
    steps.add([names] {
        const std::string list = engine::FileUtils::getInstance()->getWritablePath() + kPreloadList;
        const std::vector<std::string> learned = WSupport::split(WFile::getContentFile(list), '|');
        const std::set<std::string> later =
            BaseScene::picturesOnlyOthersShow(SCENE_TYPE_HOME, learned);
        // Without a root scene to hand them to, the dialogs' are preloaded with the rest.
        const bool handOver = BaseScene::hasInstance();
        std::vector<std::string> afterHome;
        for (const std::string& name : learned) {
            if (!name.empty() && later.count(name) == 0 &&
                !engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
                const bool dialog = handOver && name.starts_with(kAfterHomeFolder);
                (dialog ? afterHome : *names).push_back(name);
            }
        }
        if (handOver) {
            BaseScene::getInstance()->askAheadAfterSwap(std::move(afterHome));
        }
    });
    steps.add([names, asked = std::size_t{0}](LoadingSteps::Clock::time_point until) mutable {
        for (; asked < names->size() && LoadingSteps::Clock::now() < until; ++asked) {
            engine::TextureCache::getInstance()->prefetch((*names)[asked]);
        }
        return asked == names->size();
    });
    steps.add([](LoadingSteps::Clock::time_point until) {
        auto* textures = engine::TextureCache::getInstance();
        // At most a second a call: `until` may be the end of time when everything runs at once.
        textures->decodeAhead(std::min(
            1.0, std::chrono::duration<double>(until - LoadingSteps::Clock::now()).count()));
        return !textures->isDecoding();
    });
    steps.add([names, loaded = std::size_t{0}](LoadingSteps::Clock::time_point until) mutable {
        for (; loaded < names->size() && LoadingSteps::Clock::now() < until; ++loaded) {
            WSupport::checkTextureCache((*names)[loaded], false);
        }
        return loaded == names->size();
    });
    // The list is taken over to add what is loaded later; what it names is loaded by now or
    // left to the screen that shows it.
    steps.add([] {
        WPreloadPlugins::takeOver(engine::FileUtils::getInstance()->getWritablePath() +
                                  kPreloadList);
    });
    return steps;
}

void SplashScene::setDownloadCleaner(std::function<void()> cleaner) {
    downloadCleaner() = std::move(cleaner);
}

void SplashScene::copyPreloadList() {
    auto* files = engine::FileUtils::getInstance();
    const std::string target = files->getWritablePath() + kPreloadList;
    if (files->isFileExist(target)) {
        return;
    }
    // An empty or missing list writes nothing, and the copy is tried again at the next start.
    WFile::setContentFile(target, WFile::getContentFile(kPreloadList));
}

void SplashScene::finish() {
    BaseScene* root = BaseScene::getInstance();
    root->changeScene(SCENE_TYPE_HOME);
    root->startEffect();
}
