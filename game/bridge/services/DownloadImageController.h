// DownloadImageController: shows a picture from the network on a sprite. The first sprite to
// ask for a URL starts its download into the writable directory ("img_download_%d.png") and
// shows a loading animation meanwhile; later sprites asking for the same URL wait for that
// download or get the picture at once. One download runs at a time, and a URL is fetched at
// most once per run. A file that is not a PNG or JPEG of at most 2048 × 2048 pixels is never
// shown: the sprite keeps its placeholder.
//
//     DownloadImageController::getInstance()->downloadImage(picture, 2, record.image);
//     DownloadImageController::removeLastRunPictures();   // once, at start-up
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/network/Downloader.h"
#include "game/libs/WSprite.h"

struct StructDownloadImage {
    engine::RefPtr<WSprite> sprite;   // none in queue entries
    engine::RefPtr<WSprite> loading;  // none in queue entries
    std::string url;
    std::string path;
};

class DownloadImageController {
  public:
    static constexpr int kLoadingTag = 9999;
    static constexpr std::size_t kMaxPictureBytes = 8u << 20;
    static constexpr const char* kFileFormat = "img_download_%d.png";

    static DownloadImageController* getInstance();
    // False once the process's exit has destroyed it (nodes released later must not ask it).
    static bool hasInstance();
    // Deletes the pictures (and partial files) the last run downloaded and resets the stored
    // count.
    static void removeLastRunPictures();

    void downloadImage(WSprite* sprite, int unused, const std::string& url);
    bool isDownloaded(const std::string& url, std::string& path) const;
    bool isExit(WSprite* sprite) const;
    void earseImage(WSprite* sprite);
    // Fades the loading animation out and the sprite in, showing the file at `path` (an empty
    // path, or a file that may not be shown, keeps the sprite's picture).
    static void setFrame(WSprite* sprite, const std::string& path);

    // For tests: shorter timeouts than a phone's.
    void setDownloaderHints(const engine::network::DownloaderHints& hints) { _hints = hints; }
    bool isBusy() const { return _busy; }
    std::size_t getWaitingCount() const { return _waiting.size(); }

    DownloadImageController(const DownloadImageController&) = delete;
    DownloadImageController& operator=(const DownloadImageController&) = delete;

  private:
    DownloadImageController();
    ~DownloadImageController();
    static WSprite* _showLoading(WSprite* sprite);
    void _deattack();
    // Main thread: the download `id` of `url` into `path` ended.
    void _finished(unsigned id, const std::string& url, const std::string& path, bool ok);

    std::map<std::string, std::string> _downloaded;  // URL -> local path
    std::vector<StructDownloadImage> _waiting;
    std::deque<StructDownloadImage> _queue;
    bool _busy = false;
    unsigned _inFlight = 0;
    std::unique_ptr<engine::network::Downloader> _downloader;
    engine::network::DownloaderHints _hints;
};
