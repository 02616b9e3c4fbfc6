// DownloadWorker: the thread behind one Downloader. It owns a libcurl multi handle, takes
// queued tasks in order, runs up to the hinted number at once and reports each through its
// CurlTransfer. Without the HTTP library each task ends with an error naming it.
// Shared between the Downloader and the thread itself, so that a Downloader destroyed from
// inside one of its own callbacks leaves the thread to wind down on its own.
//
//     auto worker = std::make_shared<DownloadWorker>(hints, curl, whyNoCurl);
//     worker->start(worker);
//     worker->enqueue(task, callbacks);
//     worker->shutdown();  // joins, or lets go when called on the worker thread
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/network/CurlLibrary.h"
#include "engine/platform/network/CurlTransfer.h"
#include "engine/platform/network/Downloader.h"

namespace engine::network {

class DownloadWorker {
  public:
    // `curl` is the loaded library, or nullptr and `missing` says why.
    DownloadWorker(DownloaderHints hints, const CurlLibrary* curl, std::string missing);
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
    // Without the library: each task is reported failed as it comes, until shutdown.
    void failAll();
    bool takeIncoming();  // false once shutdown was asked for
    void wake();          // with _mutex held
    void startWaiting();
    bool collectFinished();  // true when any transfer ended
    void dropAll();

    const DownloaderHints _hints;
    std::thread _thread;

    std::mutex _mutex;
    std::condition_variable _arrived;  // wakes the thread when it has no multi handle
    std::vector<Pending> _incoming;
    bool _stopping = false;
    const CurlLibrary* const _curl;
    std::string _missing;
    CURLM* const _multi;

    // The worker thread's own.
    std::deque<Pending> _waiting;
    std::vector<std::unique_ptr<CurlTransfer>> _active;
    std::set<std::string> _pathsInUse;
};

}  // namespace engine::network
