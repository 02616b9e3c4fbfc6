/*
 * A task moves through three places: enqueue puts it in _incoming under _mutex, takeIncoming
 * shifts it to _waiting, and startWaiting turns it into a running transfer in _active. Only
 * _incoming and _stopping pass between threads under the lock; _waiting, _active and _pathsInUse
 * are touched by the worker thread alone. The loop in run starts, drives and collects transfers,
 * then sleeps in libcurl's poll until there is traffic, a wake-up or the idle time has passed.
 * Without a multi handle the thread sits in failAll instead, sleeping on _arrived.
 */
#include "engine/platform/network/DownloadWorker.h"

#include <algorithm>

namespace engine::network {

namespace {

constexpr int kIdlePollMs = 1000;

}  // namespace

DownloadWorker::DownloadWorker(DownloaderHints hints, const CurlLibrary* curl, std::string missing)
    : _hints(std::move(hints)),
      _curl(curl),
      _missing(std::move(missing)),
      _multi(curl ? curl->multiInit() : nullptr) {
    // A library without a multi handle counts as no library: run looks only at _multi, and this
    // text then tells failAll's callers why.
    if (_curl && !_multi) {
        _missing = _hints.libraryName + " could not make a transfer set";
    }
}

// Runs once no one can wake the thread any more, so the multi handle outlives every wake-up.
DownloadWorker::~DownloadWorker() {
    if (_multi != nullptr) {
        _curl->multiCleanup(_multi);
    }
}

void DownloadWorker::start(const std::shared_ptr<DownloadWorker>& self) {
    // The lambda's copy of self may be the last owner after a detach, so the destructor can run on
    // the worker thread itself.
    _thread = std::thread([self] { self->run(); });
}

void DownloadWorker::enqueue(std::shared_ptr<const DownloadTask> task,
                             DownloadCallbacks callbacks) {
    std::lock_guard<std::mutex> lock(_mutex);
    _incoming.push_back(Pending{std::move(task), std::move(callbacks)});
    // A libcurl wake-up sent while nobody polls makes the next multiPoll return at once, so a task
    // queued between takeIncoming and the poll is not left waiting for the timeout.
    wake();
}

void DownloadWorker::shutdown() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        wake();
    }
    if (!_thread.joinable()) {
        return;
    }
    // A callback that destroys the Downloader arrives here on the worker thread, which cannot join
    // itself.
    if (_thread.get_id() == std::this_thread::get_id()) {
        _thread.detach();
    } else {
        _thread.join();
    }
}

void DownloadWorker::wake() {
    if (_multi != nullptr) {
        _curl->multiWakeup(_multi);
    }
    _arrived.notify_all();
}

void DownloadWorker::run() {
    if (_multi == nullptr) {
        failAll();
        return;
    }
    while (takeIncoming()) {
        startWaiting();
        int running = 0;
        _curl->multiPerform(_multi, &running);
        const bool finishedAny = collectFinished();
        // With a limit of 4, four running and a fifth waiting, one finish frees a slot; polling
        // first could leave the fifth idle for up to 1000 ms.
        if (finishedAny && !_waiting.empty()) {
            continue;  // a finished transfer made room for a waiting one
        }
        _curl->multiPoll(_multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    dropAll();
}

void DownloadWorker::failAll() {
    const std::string text = "no HTTP library: " + _missing;
    for (;;) {
        std::vector<Pending> failed;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _arrived.wait(lock, [this] { return _stopping || !_incoming.empty(); });
            if (_stopping) {
                return;  // as with a working library, what is still queued is dropped
            }
            // The swap lets the callbacks run with _mutex released, so one of them may queue
            // another task or shut the worker down without deadlock.
            failed.swap(_incoming);
        }
        for (const Pending& pending : failed) {
            CurlTransfer::reportFailure(*pending.task, pending.callbacks,
                                        DownloadTask::kErrorTransfer, 0, text);
        }
    }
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
    // A hint of zero or less still allows one transfer; otherwise no task would ever start.
    const auto limit = static_cast<std::size_t>(std::max(1, _hints.maxConcurrentTasks));
    // Skipped entries keep their place while later ones may pass them: with a limit of 2 and tasks
    // for p, p and q, the first and third run.
    for (auto next = _waiting.begin(); next != _waiting.end() && _active.size() < limit;) {
        // Two transfers into one temporary file would mix their bytes: the later one waits.
        if (next->task->isFileTask() && _pathsInUse.count(next->task->storagePath) > 0) {
            ++next;
            continue;
        }
        Pending pending = std::move(*next);
        next = _waiting.erase(next);
        auto transfer = std::make_unique<CurlTransfer>(*_curl, pending.task,
                                                       std::move(pending.callbacks), _hints);
        if (!transfer->begin()) {
            continue;
        }
        if (pending.task->isFileTask()) {
            _pathsInUse.insert(pending.task->storagePath);
        }
        _curl->multiAddHandle(_multi, transfer->handle());
        _active.push_back(std::move(transfer));
    }
}

bool DownloadWorker::collectFinished() {
    bool any = false;
    int left = 0;
    while (CURLMsg* message = _curl->multiInfoRead(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Both fields are read before the handle is removed, because libcurl does not keep the
        // message valid past that call.
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        _curl->multiRemoveHandle(_multi, handle);
        const auto found = std::find_if(_active.begin(), _active.end(),
                                        [handle](const auto& t) { return t->handle() == handle; });
        if (found == _active.end()) {
            continue;
        }
        // The slot and the path are given back before finish runs; the local pointer keeps the
        // transfer alive until it returns.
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
    // Each handle leaves the multi handle before clear destroys its transfer, so libcurl is never
    // left with a handle whose owner is gone.
    for (const auto& transfer : _active) {
        _curl->multiRemoveHandle(_multi, transfer->handle());
    }
    _active.clear();
    _waiting.clear();
    _pathsInUse.clear();
}

}  // namespace engine::network
