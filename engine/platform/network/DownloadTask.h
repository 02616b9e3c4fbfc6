// DownloadTask: one transfer a Downloader was asked for, as its callbacks see it.
//
//     downloader.onTaskError = [](const DownloadTask& task, int code, int internal,
//                                 const std::string& text) {
//         if (code == DownloadTask::kErrorHttp && internal == 404) { ... }
//     };
#pragma once

#include <string>

namespace engine::network {

struct DownloadTask {
    // The error codes an error callback carries; the internal code adds the detail.
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorInvalidParams = -1;  // internal: 0
    static constexpr int kErrorFileOpFailed = -2;   // internal: errno or 0
    static constexpr int kErrorTransfer = -3;       // internal: the libcurl code
    static constexpr int kErrorHttp = -4;           // internal: the HTTP status
    static constexpr int kErrorTooLarge = -5;       // internal: the body limit in bytes

    std::string identifier;
    std::string requestURL;
    std::string storagePath;  // where a file task's body goes
    bool fileTask = false;

    bool isFileTask() const { return fileTask; }
};

}  // namespace engine::network
