// CurlTransfer: one task's libcurl easy handle and where its body goes: memory for a data
// task, the temporary file for a file task. It enforces the body limit as bytes arrive and
// turns the outcome into exactly one of the task's callbacks. Used by DownloadWorker only.
//
//     auto transfer = std::make_unique<CurlTransfer>(lib, task, callbacks, hints);
//     if (transfer->begin()) { lib.multiAddHandle(multi, transfer->handle()); }
//     ...
//     transfer->finish(result);  // from the multi handle's "done" message
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/platform/network/CurlLibrary.h"
#include "engine/platform/network/Downloader.h"

namespace engine::network {

class CurlTransfer {
  public:
    CurlTransfer(const CurlLibrary& lib, std::shared_ptr<const DownloadTask> task,
                 DownloadCallbacks callbacks, const DownloaderHints& hints);
    // A transfer that never finished leaves no temporary file behind.
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Prepares the handle and the temporary file; on failure the error callback has run.
    bool begin();
    CURL* handle() const { return _curl; }
    const DownloadTask& task() const { return *_task; }
    // Reports the outcome through one callback.
    void finish(CURLcode result);
    // The one error report of a task (a log line and its error callback), also for tasks that
    // never got a transfer.
    static void reportFailure(const DownloadTask& task, const DownloadCallbacks& callbacks,
                              int code, int internal, const std::string& text);

  private:
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* self);
    std::size_t store(const char* data, std::size_t length);
    bool completeFile();
    void discardFile();
    void fail(int code, int internal, const std::string& text) const;

    const CurlLibrary& _lib;
    std::shared_ptr<const DownloadTask> _task;
    DownloadCallbacks _callbacks;
    DownloaderHints _hints;
    std::string _tempPath;
    CURL* _curl = nullptr;
    std::FILE* _file = nullptr;
    std::vector<std::uint8_t> _body;
    std::size_t _received = 0;
    bool _tooLarge = false;
    bool _writeFailed = false;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::network
