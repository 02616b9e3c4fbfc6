// DownloadWorker: the thread behind one Downloader. It owns a libcurl multi handle, takes
// queued tasks in order, runs up to the hinted number at once and reports each through its
// CurlTransfer. Shared between the Downloader and the thread itself, so that a Downloader
// destroyed from inside one of its own callbacks leaves the thread to wind down on its own.
//
//     auto worker = std::make_shared<DownloadWorker>(hints);
//     worker->start(worker);
//     worker->enqueue(task, callbacks);
//     worker->shutdown();  // joins, or lets go when called on the worker thread
#pragma once

#include <curl/curl.h>

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/network/CurlTransfer.h"
#include "engine/platform/network/Downloader.h"

namespace engine::network {

class DownloadWorker {
  public:
    explicit DownloadWorker(DownloaderHints hints);
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    // The thread keeps `self` alive until it has wound down.
    void start(const std::shared_ptr<DownloadWorker>& self);
    // Never waits for the network: it queues and wakes the thread.
    void enqueue(std::shared_ptr<const DownloadTask> task, DownloadCallbacks callbacks);
    void shutdown();

  private:
    struct Pending {
        std::shared_ptr<const DownloadTask> task;
        DownloadCallbacks callbacks;
    };

    void run();
    bool takeIncoming();  // false once shutdown was asked for
    void startWaiting();
    bool collectFinished();  // true when any transfer ended
    void dropAll();

    const DownloaderHints _hints;
    CURLM* _multi = nullptr;
    std::thread _thread;

    std::mutex _mutex;
    std::vector<Pending> _incoming;
    bool _stopping = false;

    // The worker thread's own.
    std::deque<Pending> _waiting;
    std::vector<std::unique_ptr<CurlTransfer>> _active;
    std::set<std::string> _pathsInUse;
};

}  // namespace engine::network
