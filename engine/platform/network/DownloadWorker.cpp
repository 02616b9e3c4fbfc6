#include "engine/platform/network/DownloadWorker.h"

#include <algorithm>

namespace engine::network {

namespace {

constexpr int kIdlePollMs = 1000;

}  // namespace

DownloadWorker::DownloadWorker(DownloaderHints hints)
    : _hints(std::move(hints)), _multi(curl_multi_init()) {}

// Runs once no one can wake the thread any more, so the multi handle outlives every wake-up.
DownloadWorker::~DownloadWorker() {
    curl_multi_cleanup(_multi);
}

void DownloadWorker::start(const std::shared_ptr<DownloadWorker>& self) {
    _thread = std::thread([self] { self->run(); });
}

void DownloadWorker::enqueue(std::shared_ptr<const DownloadTask> task,
                             DownloadCallbacks callbacks) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _incoming.push_back(Pending{std::move(task), std::move(callbacks)});
    }
    curl_multi_wakeup(_multi);
}

void DownloadWorker::shutdown() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    curl_multi_wakeup(_multi);
    if (!_thread.joinable()) {
        return;
    }
    if (_thread.get_id() == std::this_thread::get_id()) {
        _thread.detach();
    } else {
        _thread.join();
    }
}

void DownloadWorker::run() {
    while (takeIncoming()) {
        startWaiting();
        int running = 0;
        curl_multi_perform(_multi, &running);
        const bool finishedAny = collectFinished();
        if (finishedAny && !_waiting.empty()) {
            continue;  // a finished transfer made room for a waiting one
        }
        curl_multi_poll(_multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    dropAll();
}

bool DownloadWorker::takeIncoming() {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& pending : _incoming) {
        _waiting.push_back(std::move(pending));
    }
    _incoming.clear();
    return !_stopping;
}

void DownloadWorker::startWaiting() {
    const auto limit = static_cast<std::size_t>(std::max(1, _hints.maxConcurrentTasks));
    for (auto next = _waiting.begin(); next != _waiting.end() && _active.size() < limit;) {
        // Two transfers into one temporary file would mix their bytes: the later one waits.
        if (next->task->isFileTask() && _pathsInUse.count(next->task->storagePath) > 0) {
            ++next;
            continue;
        }
        Pending pending = std::move(*next);
        next = _waiting.erase(next);
        auto transfer =
            std::make_unique<CurlTransfer>(pending.task, std::move(pending.callbacks), _hints);
        if (!transfer->begin()) {
            continue;
        }
        if (pending.task->isFileTask()) {
            _pathsInUse.insert(pending.task->storagePath);
        }
        curl_multi_add_handle(_multi, transfer->handle());
        _active.push_back(std::move(transfer));
    }
}

bool DownloadWorker::collectFinished() {
    bool any = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(_multi, handle);
        const auto found = std::find_if(_active.begin(), _active.end(),
                                        [handle](const auto& t) { return t->handle() == handle; });
        if (found == _active.end()) {
            continue;
        }
        std::unique_ptr<CurlTransfer> transfer = std::move(*found);
        _active.erase(found);
        _pathsInUse.erase(transfer->task().storagePath);
        transfer->finish(result);
        any = true;
    }
    return any;
}

// Tasks still open when the Downloader goes are dropped without a callback: their owner is
// going away and may no longer be there to hear of them.
void DownloadWorker::dropAll() {
    for (const auto& transfer : _active) {
        curl_multi_remove_handle(_multi, transfer->handle());
    }
    _active.clear();
    _waiting.clear();
    _pathsInUse.clear();
}

}  // namespace engine::network
