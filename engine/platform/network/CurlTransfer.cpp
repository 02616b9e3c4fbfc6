/*
 * Carries one download from a fresh easy handle to its callback. begin() sets the options and, for
 * a file task, opens a temporary file; libcurl then passes the body through receive() to store(),
 * and finish() sorts out the result. store() can only tell libcurl to stop, so it leaves the
 * reason in a flag for finish() to read. The temporary file is moved to the task's path only once
 * the whole body has been accepted.
 */
#include "engine/platform/network/CurlTransfer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine::network {

CurlTransfer::CurlTransfer(const CurlLibrary& lib, std::shared_ptr<const DownloadTask> task,
                           DownloadCallbacks callbacks, const DownloaderHints& hints)
    : _lib(lib), _task(std::move(task)), _callbacks(std::move(callbacks)), _hints(hints) {}

CurlTransfer::~CurlTransfer() {
    discardFile();
    if (_curl != nullptr) {
        _lib.easyCleanup(_curl);
    }
}

// A failed return cleans up nothing here: the handle stays in _curl for the destructor to release.
bool CurlTransfer::begin() {
    _curl = _lib.easyInit();
    if (_curl == nullptr) {
        fail(DownloadTask::kErrorInvalidParams, 0, "cannot make a transfer");
        return false;
    }
    if (_task->isFileTask()) {
        if (_task->storagePath.empty()) {
            fail(DownloadTask::kErrorInvalidParams, 0, "a file download needs a path");
            return false;
        }
        _tempPath = _task->storagePath + _hints.tempFileNameSuffix;
        // A directory that cannot be made needs no report of its own, because the fopen() below
        // then fails and reports it.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(_tempPath).parent_path(),
                                            ignored);
        _file = std::fopen(_tempPath.c_str(), "wb");
        if (_file == nullptr) {
            fail(DownloadTask::kErrorFileOpFailed, errno,
                 "cannot write '" + _tempPath + "': " + std::strerror(errno));
            return false;
        }
    }
    _lib.easySetopt(_curl, CURLOPT_URL, _task->requestURL.c_str());
    // libcurl keeps the raw addresses of this object and its error buffer, so the object must not
    // move or die before easyCleanup().
    _lib.easySetopt(_curl, CURLOPT_PRIVATE, this);
    _lib.easySetopt(_curl, CURLOPT_ERRORBUFFER, _errorBuffer);
    _lib.easySetopt(_curl, CURLOPT_WRITEFUNCTION, &CurlTransfer::receive);
    _lib.easySetopt(_curl, CURLOPT_WRITEDATA, this);
    // Signals would reach the whole game; timeouts then rely on the worker's polling instead.
    _lib.easySetopt(_curl, CURLOPT_NOSIGNAL, 1L);
    // Only the web: a server must not send us on to file://, ftp:// and the like.
    _lib.easySetopt(_curl, CURLOPT_PROTOCOLS_STR, "http,https");
    _lib.easySetopt(_curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    _lib.easySetopt(_curl, CURLOPT_FOLLOWLOCATION, 1L);
    _lib.easySetopt(_curl, CURLOPT_MAXREDIRS, 5L);
    // Error statuses end the transfer before their body is stored.
    _lib.easySetopt(_curl, CURLOPT_FAILONERROR, 1L);
    // easySetopt takes variable arguments and reads a long here, so the cast is needed. This limit
    // covers the whole transfer, while the next two options end one that stays too slow for too
    // long.
    _lib.easySetopt(_curl, CURLOPT_TIMEOUT, static_cast<long>(_hints.timeoutInSeconds));
    _lib.easySetopt(_curl, CURLOPT_LOW_SPEED_LIMIT, _hints.lowSpeedLimitBytesPerSecond);
    _lib.easySetopt(_curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_hints.lowSpeedTimeSeconds));
    // A declared length above the limit is refused at once; receive() counts the rest.
    _lib.easySetopt(_curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_hints.maxBodyBytes));
    return true;
}

std::size_t CurlTransfer::receive(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<CurlTransfer*>(self)->store(data, size * count);
}

// Returning less than was given makes libcurl end the transfer with a write error.
std::size_t CurlTransfer::store(const char* data, std::size_t length) {
    // Subtracting avoids the overflow that adding length to _received could cause, and _received
    // never passes the limit, so the difference cannot wrap. With a limit of 100 and 90 received,
    // 10 more bytes fit and 11 are refused whole.
    if (length > _hints.maxBodyBytes - _received) {
        _tooLarge = true;
        return 0;
    }
    _received += length;
    if (_file != nullptr) {
        if (std::fwrite(data, 1, length, _file) != length) {
            _writeFailed = true;
            return 0;
        }
        return length;
    }
    _body.insert(_body.end(), data, data + length);
    return length;
}

void CurlTransfer::finish(CURLcode result) {
    // The two flags are tested before the general result, because a stop by store() reaches here
    // as a plain write error and would be reported as kErrorTransfer.
    if (_tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        discardFile();
        fail(DownloadTask::kErrorTooLarge, static_cast<int>(_hints.maxBodyBytes),
             "the body is larger than " + std::to_string(_hints.maxBodyBytes) + " bytes");
        return;
    }
    if (_writeFailed) {
        // In each failure branch the file goes before fail(), so the error callback finds no
        // temporary file left.
        discardFile();
        fail(DownloadTask::kErrorFileOpFailed, 0, "cannot write '" + _tempPath + "'");
        return;
    }
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        long status = 0;
        _lib.easyGetinfo(_curl, CURLINFO_RESPONSE_CODE, &status);
        discardFile();
        fail(DownloadTask::kErrorHttp, static_cast<int>(status),
             "HTTP status " + std::to_string(status));
        return;
    }
    if (result != CURLE_OK) {
        discardFile();
        // The buffer holds libcurl's detailed message when there is one; if it is empty, the
        // general text for the code is used.
        const std::string detail =
            _errorBuffer[0] != '\0' ? _errorBuffer : _lib.easyStrerror(result);
        fail(DownloadTask::kErrorTransfer, static_cast<int>(result), detail);
        return;
    }
    // An empty body is still a success: the callback gets an empty vector.
    if (!_task->isFileTask()) {
        if (_callbacks.onDataTaskSuccess) {
            _callbacks.onDataTaskSuccess(*_task, _body);
        }
        return;
    }
    if (!completeFile()) {
        fail(DownloadTask::kErrorFileOpFailed, errno,
             "cannot move '" + _tempPath + "' to '" + _task->storagePath + "'");
        return;
    }
    if (_callbacks.onFileTaskSuccess) {
        _callbacks.onFileTaskSuccess(*_task);
    }
}

bool CurlTransfer::completeFile() {
    // fclose() writes out what is still buffered, so a full disk may show only now; the rename is
    // then skipped. Clearing _file keeps the destructor from closing it again.
    const bool written = std::fclose(_file) == 0;
    _file = nullptr;
    if (written && std::rename(_tempPath.c_str(), _task->storagePath.c_str()) == 0) {
        return true;
    }
    // remove() may change errno, which finish() reads after this returns.
    const int error = errno;
    std::remove(_tempPath.c_str());
    errno = error;
    return false;
}

// An open _file is the sign that there is a temporary file to remove, so calling this twice, or
// for a data task, does nothing.
void CurlTransfer::discardFile() {
    if (_file != nullptr) {
        std::fclose(_file);
        _file = nullptr;
        std::remove(_tempPath.c_str());
    }
}

void CurlTransfer::fail(int code, int internal, const std::string& text) const {
    reportFailure(*_task, _callbacks, code, internal, text);
}

void CurlTransfer::reportFailure(const DownloadTask& task, const DownloadCallbacks& callbacks,
                                 int code, int internal, const std::string& text) {
    log("Download of '%s' failed: %s", task.requestURL.c_str(), text.c_str());
    if (callbacks.onTaskError) {
        callbacks.onTaskError(task, code, internal, text);
    }
}

}  // namespace engine::network
