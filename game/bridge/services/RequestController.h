// RequestController: sends the promotion requests over HTTP, one at a time, and hands each
// answer to the promotion store on the main thread. Further URLs wait in a queue (a URL
// already waiting is not queued twice); the transfers run on the downloader's thread.
//
//     WHelper::getInstance()->requestNewGameHook = [] {
//         RequestController::getInstance()->requestNewGame();
//     };
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/platform/network/Downloader.h"

class RequestController {
  public:
    // A promotion answer is a few hundred bytes; anything far larger is not one.
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    static RequestController* getInstance();

    // Queues the new-game request when the bridge reports a network and a promotion server
    // is set; with no server the request fails at once (nothing is sent).
    void requestNewGame();
    // False when the URL is already waiting.
    bool _addRequest(const std::string& url);
    // Starts the next waiting request unless one is in flight.
    void _deattack();

    // The URL requestNewGame sends (from the settings, read once).
    const std::string& getNewGameUrl() const { return _newGameUrl; }
    bool isBusy() const { return _busy; }
    std::size_t getWaitingCount() const { return _queue.size(); }

    // For tests: another server, and shorter timeouts than a phone's.
    void setNewGameUrl(const std::string& url) { _newGameUrl = url; }
    void setDownloaderHints(const engine::network::DownloaderHints& hints) { _hints = hints; }

    RequestController(const RequestController&) = delete;
    RequestController& operator=(const RequestController&) = delete;

  private:
    RequestController();
    // Main thread: the request `id` of `url` ended with `body` ("" after an error).
    void _finished(std::uint64_t id, const std::string& url, const std::string& body,
                   bool forTheStore);

    std::deque<std::string> _queue;
    bool _busy = false;
    std::uint64_t _inFlight = 0;  // numbers the requests, so a late answer of another is ignored
    std::unique_ptr<engine::network::Downloader> _downloader;
    engine::network::DownloaderHints _hints;
    std::string _newGameUrl;
};
