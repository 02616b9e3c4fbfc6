// Downloader: HTTP and HTTPS downloads into memory (data tasks) or into files (file tasks).
//
// Creating a task only queues it; one worker thread per Downloader runs up to a few transfers
// at once and calls back on that thread, so a callback that touches game state hands its
// work to the main thread first. A file is written beside its path with a suffix (".tmp")
// and renamed over the path only once it is complete, so a failed download never replaces
// what was there; the partial file is removed. Redirects are followed (at most 5, never away
// from http or https). A body above the size limit, a stalled transfer and a transfer past
// the timeout end with an error. Each task keeps the callbacks that were set when it was
// created.
//
// Destroying the Downloader stops its transfers and joins its thread: tasks that had not ended
// are dropped without a callback (their partial files are removed), and no callback runs once
// the destructor has returned.
//
//     auto downloader = std::make_unique<engine::network::Downloader>();
//     downloader->onDataTaskSuccess = [](const DownloadTask& task, std::vector<std::uint8_t>& b) {
//         std::string text(b.begin(), b.end());
//         scheduler->performInMainThread([text] { show(text); });
//     };
//     downloader->onTaskError = [](const DownloadTask&, int, int, const std::string& text) {};
//     downloader->createDownloadDataTask("http://example.org/news.json", "news");
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/network/DownloadTask.h"

namespace engine::network {

class DownloadWorker;

struct DownloaderHints {
    int timeoutInSeconds = 45;
    std::string tempFileNameSuffix = ".tmp";
    std::size_t maxBodyBytes = 16u << 20;
    // A transfer slower than this many bytes a second for lowSpeedTimeSeconds has stalled.
    long lowSpeedLimitBytesPerSecond = 1;
    int lowSpeedTimeSeconds = 20;
    int maxConcurrentTasks = 4;
    // The HTTP library, loaded by the run's first Downloader and kept; without it every task
    // ends with kErrorTransfer and a text that names it.
#ifdef __ANDROID__
    std::string libraryName = "libcurl.so";  // packed in the app beside the game
#else
    std::string libraryName = "libcurl.so.4";
#endif
};

struct DownloadCallbacks {
    std::function<void(const DownloadTask& task, std::vector<std::uint8_t>& data)>
        onDataTaskSuccess;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal,
                       const std::string& errorText)>
        onTaskError;
};

class Downloader {
  public:
    // The first Downloader of a run loads the HTTP library, on this thread.
    explicit Downloader(DownloaderHints hints = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& url,
                                                               const std::string& identifier = "");
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    // Read when a task is created; set them before creating tasks.
    decltype(DownloadCallbacks::onDataTaskSuccess) onDataTaskSuccess;
    decltype(DownloadCallbacks::onFileTaskSuccess) onFileTaskSuccess;
    decltype(DownloadCallbacks::onTaskError) onTaskError;

  private:
    std::shared_ptr<const DownloadTask> enqueue(DownloadTask task);

    std::shared_ptr<DownloadWorker> _worker;
};

}  // namespace engine::network
