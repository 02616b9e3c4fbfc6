/*
 * Loads pictures by URL and swaps them onto sprites. downloadImage answers from _downloaded when
 * it can; otherwise the sprite goes into _waiting and the URL into _queue, and _deattack starts
 * one transfer. Its handlers post _finished to the main thread, which updates the waiting sprites
 * of that URL and calls _deattack for the next. The lists have no lock, so callers have to stay on
 * the main thread. Entries leave _waiting through earseImage alone, so a sprite's owner has to
 * call it to let the sprite go.
 */
#include "game/bridge/services/DownloadImageController.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/services/PictureCheck.h"
#include "game/libs/WSupport.h"
#include "game/progress/SavedKeys.h"

namespace {

constexpr float kLoadingScale = 0.5f;
constexpr float kFadeSeconds = 0.2f;

// Numbers the local files across the run.
int downloadCounter = 0;
// Plain and constant-initialised, so it can still be read after the controller is gone.
constinit bool instanceAlive = false;

std::string counterKey() {
    return SavedKeys::key(SavedKeys::kImageDownloadCounter);
}

// Number 7 gives "img_download_7.png" in the writable directory. The name ends in .png for a JPEG
// too, as PictureCheck goes by content. The buffer has room for the longest int.
std::string localFile(int number) {
    char name[64];
    std::snprintf(name, sizeof(name), DownloadImageController::kFileFormat, number);
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

}  // namespace

DownloadImageController::DownloadImageController() {
    _hints.maxBodyBytes = kMaxPictureBytes;
    instanceAlive = true;
}

DownloadImageController::~DownloadImageController() {
    instanceAlive = false;
}

bool DownloadImageController::hasInstance() {
    return instanceAlive;
}

DownloadImageController* DownloadImageController::getInstance() {
    static DownloadImageController instance;
    return &instance;
}

void DownloadImageController::removeLastRunPictures() {
    auto* store = engine::UserDefault::getInstance();
    auto* files = engine::FileUtils::getInstance();
    const int count = store->getIntegerForKey(counterKey().c_str(), 0);
    // Files are numbered from 1, so a stored count of 3 removes 1 to 3. This has to run before a
    // run's first download, which overwrites the count and reuses the low numbers; run later, it
    // would delete files that _downloaded still points to.
    for (int n = 1; n <= count; ++n) {
        const std::string path = localFile(n);
        files->removeFile(path);
        files->removeFile(path + ".tmp");
    }
    store->setIntegerForKey(counterKey().c_str(), 0);
}

void DownloadImageController::downloadImage(WSprite* sprite, int /*unused*/,
                                            const std::string& url) {
    if (sprite == nullptr || url.empty() || !WHelper::getInstance()->isNetworked()) {
        return;
    }
    std::string path;
    if (isDownloaded(url, path)) {
        setFrame(sprite, path);
        return;
    }
    if (isExit(sprite)) {
        return;
    }
    WSprite* loading = _showLoading(sprite);
    _waiting.push_back({sprite, loading, url, ""});
    // A request takes a number even when its URL is already queued; if the first transfer
    // succeeds, _deattack drops the duplicate and its number goes unused. The count is stored
    // before the transfer starts, so a run that ends early still leaves it for the clean-up.
    ++downloadCounter;
    engine::UserDefault::getInstance()->setIntegerForKey(counterKey().c_str(), downloadCounter);
    _queue.push_back({nullptr, nullptr, url, localFile(downloadCounter)});
    _deattack();
}

WSprite* DownloadImageController::_showLoading(WSprite* sprite) {
    auto* loading = static_cast<WSprite*>(sprite->getChildByTag(kLoadingTag));
    if (loading == nullptr) {
        loading = WSprite::create("");
        const engine::Size size = sprite->getContentSize();
        loading->setPosition(size.width / 2, size.height / 2);
        sprite->addChild(loading, kLoadingTag, kLoadingTag);
    }
    loading->stopAllActions();
    sprite->setOpacity(0);
    loading->setOpacity(255);
    loading->setScale(kLoadingScale);
    loading->setLocalZOrder(kLoadingTag);
    loading->setFrame("dialog/loading_01.png");
    engine::FiniteTimeAction* frames =
        WSupport::createAnimateFrom("dialog/loading_0%d.png", 1, 10, 0.05f, false);
    loading->runAction(engine::RepeatForever::create(
        engine::Sequence::create({frames, engine::DelayTime::create(0.5f)})));
    const engine::Size mine = sprite->getContentSize();
    const engine::Size its = loading->getContentSize();
    // Fits the animation to a quarter of the tighter side: a 400 x 300 sprite with a 100 x 100
    // frame gives 0.25 * min(4, 3) = 0.75, so 75 units. A frame without size gets 0, which avoids
    // a division by zero.
    loading->setScale(its.width == 0 || its.height == 0
                          ? 0.0f
                          : 0.25f * std::min(mine.width / its.width, mine.height / its.height));
    return loading;
}

bool DownloadImageController::isDownloaded(const std::string& url, std::string& path) const {
    if (const auto found = _downloaded.find(url); found != _downloaded.end()) {
        path = found->second;
        return true;
    }
    for (const StructDownloadImage& entry : _waiting) {
        if (entry.url == url && !entry.path.empty()) {
            path = entry.path;
            return true;
        }
    }
    return false;
}

bool DownloadImageController::isExit(WSprite* sprite) const {
    return std::any_of(
        _waiting.begin(), _waiting.end(),
        [sprite](const StructDownloadImage& entry) { return entry.sprite == sprite; });
}

void DownloadImageController::earseImage(WSprite* sprite) {
    // Every entry of the sprite goes, with the references it held. The transfer is not stopped,
    // and if it succeeds its file still lands in _downloaded.
    std::erase_if(_waiting,
                  [sprite](const StructDownloadImage& entry) { return entry.sprite == sprite; });
}

void DownloadImageController::_deattack() {
    // Starting a transfer sets _busy and so ends the loop; it goes round again only to skip URLs
    // already fetched. A URL whose first transfer failed is not in _downloaded, so a second queue
    // entry for it tries again.
    while (!_busy && !_queue.empty()) {
        StructDownloadImage entry = std::move(_queue.front());
        _queue.pop_front();
        std::string known;
        if (isDownloaded(entry.url, known)) {
            continue;  // an earlier download of the same URL finished meanwhile
        }
        // The previous downloader is destroyed outside its own handlers, because _finished gets
        // here through the scheduler.
        _downloader.reset();
        _downloader = std::make_unique<engine::network::Downloader>(_hints);
        const unsigned id = ++_inFlight;
        auto* scheduler = engine::Director::getInstance()->getScheduler();
        const std::string url = entry.url;
        const std::string path = entry.path;
        // The downloader reports on its own thread: each outcome is handed to the main thread.
        _downloader->onFileTaskSuccess = [this, scheduler, id, url,
                                          path](const engine::network::DownloadTask&) {
            scheduler->performInMainThread(
                [this, id, url, path] { _finished(id, url, path, true); });
        };
        _downloader->onTaskError = [this, scheduler, id, url, path](
                                       const engine::network::DownloadTask&, int code, int internal,
                                       const std::string&) {
            engine::log("picture download failed (%d, %d)", code, internal);
            scheduler->performInMainThread(
                [this, id, url, path] { _finished(id, url, path, false); });
        };
        _downloader->onDataTaskSuccess = [this, scheduler, id, url, path](
                                             const engine::network::DownloadTask&,
                                             std::vector<std::uint8_t>&) {
            scheduler->performInMainThread(
                [this, id, url, path] { _finished(id, url, path, false); });
        };
        // Set before the task is created, because _finished drops a report that finds _busy false.
        _busy = true;
        _downloader->createDownloadFileTask(url, path, "");
    }
}

void DownloadImageController::_finished(unsigned id, const std::string& url,
                                        const std::string& path, bool ok) {
    // Lets one report through per transfer: after it, either _busy is false or _inFlight has moved
    // on to the next id.
    if (id != _inFlight || !_busy) {
        return;
    }
    if (ok) {
        _downloaded[url] = path;
    } else {
        engine::FileUtils::getInstance()->removeFile(path);
    }
    // After a failure the empty path makes setFrame take the animation away and bring the sprite
    // back with its old picture.
    const std::string shown = ok ? path : "";
    for (StructDownloadImage& entry : _waiting) {
        if (entry.url != url || !entry.sprite) {
            continue;
        }
        entry.path = shown;
        WSprite* sprite = entry.sprite.get();
        // An action of the sprite, so it dies with the sprite.
        sprite->runAction(engine::CallFunc::create([sprite, shown] { setFrame(sprite, shown); }));
    }
    _busy = false;
    _deattack();
}

void DownloadImageController::setFrame(WSprite* sprite, const std::string& path) {
    if (sprite == nullptr) {
        return;
    }
    if (engine::Node* loading = sprite->getChildByTag(kLoadingTag)) {
        loading->stopAllActions();
        loading->runAction(engine::FadeTo::create(kFadeSeconds, 0));
    }
    std::string picture = path;
    if (!picture.empty() && !PictureCheck::inspect(picture).showable()) {
        engine::log("picture refused: not a PNG or JPEG of at most %d x %d pixels",
                    PictureCheck::kMaxSide, PictureCheck::kMaxSide);
        picture.clear();
    }
    // The fade-in runs even without a new picture, since _showLoading left the sprite at opacity
    // 0.
    sprite->runAction(engine::Spawn::create(
        {engine::FadeTo::create(kFadeSeconds, 255), engine::CallFunc::create([sprite, picture] {
             if (!picture.empty()) {
                 sprite->setFrame(picture, true);
             }
         })}));
}
