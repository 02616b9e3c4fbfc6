/*
 * Loads the HTTP library, starts one shared worker and turns each request into an immutable task
 * queued there.
 */
#include "engine/platform/network/Downloader.h"

#include "engine/platform/network/CurlLibrary.h"
#include "engine/platform/network/DownloadWorker.h"

namespace engine::network {

Downloader::Downloader(DownloaderHints hints) {
    std::string missing;
    // The name is read before hints is moved away below. A null result still starts the worker,
    // which then fails each task with the text in missing.
    const CurlLibrary* curl = CurlLibrary::load(hints.libraryName, missing);
    _worker = std::make_shared<DownloadWorker>(std::move(hints), curl, std::move(missing));
    _worker->start(_worker);
}

Downloader::~Downloader() {
    _worker->shutdown();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(
    const std::string& url, const std::string& identifier) {
    return enqueue(DownloadTask{identifier, url, "", false});
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(
    const std::string& url, const std::string& storagePath, const std::string& identifier) {
    return enqueue(DownloadTask{identifier, url, storagePath, true});
}

std::shared_ptr<const DownloadTask> Downloader::enqueue(DownloadTask task) {
    // Caller and worker share one const object, so neither has to outlive the other.
    auto shared = std::make_shared<const DownloadTask>(std::move(task));
    _worker->enqueue(shared, DownloadCallbacks{onDataTaskSuccess, onFileTaskSuccess, onTaskError});
    return shared;
}

}  // namespace engine::network
