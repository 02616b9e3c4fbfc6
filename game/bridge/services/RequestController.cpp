/*
 * Takes promotion URLs through a queue and hands the answers to the store. requestNewGame feeds
 * _addRequest, _deattack moves the front URL into a fresh downloader, and the handlers post
 * _finished to the main thread, which reports the result and starts the next request. The queue
 * and _busy have no lock, so calls belong on the main thread.
 */
#include "game/bridge/services/RequestController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/services/PromotionServer.h"
#include "game/progress/DatabaseController.h"

namespace {

void onMainThread(std::function<void()> task) {
    engine::Director::getInstance()->getScheduler()->performInMainThread(std::move(task));
}

}  // namespace

RequestController::RequestController() : _newGameUrl(PromotionServer::newGameUrl()) {
    _hints.maxBodyBytes = kMaxAnswerBytes;
}

RequestController* RequestController::getInstance() {
    static RequestController instance;
    return &instance;
}

void RequestController::requestNewGame() {
    // Without a network the store is told nothing, unlike the case below.
    if (!WHelper::getInstance()->isNetworked()) {
        return;
    }
    if (_newGameUrl.empty()) {
        // No promotion server: the store hears of a failed request, and nothing is sent.
        DatabaseController::getInstance()->_endRequestNewGame("");
        return;
    }
    _addRequest(_newGameUrl);
}

bool RequestController::_addRequest(const std::string& url) {
    // The URL in flight has already left the queue, so it can be queued once more while it runs.
    if (std::find(_queue.begin(), _queue.end(), url) != _queue.end()) {
        return false;
    }
    _queue.push_back(url);
    _deattack();
    return true;
}

void RequestController::_deattack() {
    if (_busy || _queue.empty()) {
        return;
    }
    const std::string url = _queue.front();
    _queue.pop_front();
    _downloader.reset();
    _downloader = std::make_unique<engine::network::Downloader>(_hints);
    const std::uint64_t id = ++_inFlight;
    // The handlers run on the downloader's thread: they copy what they need and hand it over.
    _downloader->onDataTaskSuccess = [this, id, url](const engine::network::DownloadTask&,
                                                     std::vector<std::uint8_t>& data) {
        std::string body(data.begin(), data.end());
        onMainThread([this, id, url, body = std::move(body)] { _finished(id, url, body, true); });
    };
    _downloader->onTaskError = [this, id, url](const engine::network::DownloadTask&, int code,
                                               int internal, const std::string&) {
        // The error text names the URL, and with it the access key: only the codes are logged.
        engine::log("promotion: the request failed (%d, %d)", code, internal);
        onMainThread([this, id, url] { _finished(id, url, "", true); });
    };
    // A file result carries no answer body, so it frees the queue without telling the store.
    _downloader->onFileTaskSuccess = [this, id, url](const engine::network::DownloadTask&) {
        onMainThread([this, id, url] { _finished(id, url, "", false); });
    };
    _busy = true;
    _downloader->createDownloadDataTask(url, "");
}

void RequestController::_finished(std::uint64_t id, const std::string& url, const std::string& body,
                                  bool forTheStore) {
    // Lets one report through per request: after it, either _busy is false or _inFlight has moved
    // on.
    if (id != _inFlight || !_busy) {
        return;
    }
    if (forTheStore && url == _newGameUrl) {
        // _busy is still true here, so a request made from within this call only joins the queue;
        // the _deattack below then starts it.
        DatabaseController::getInstance()->_endRequestNewGame(body);
    }
    _busy = false;
    _deattack();
}
