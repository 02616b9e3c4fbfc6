#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "BuildSettings.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// A function-local static is built on first use, so getInstance() works even from other static
// initialisers.
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return (value != nullptr && *value != '\0') ? std::string(value) : std::string(fallback);
}

std::string currentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof(buffer)) != nullptr ? std::string(buffer) : std::string(".");
}

// The writable path is compared against full paths elsewhere, so a relative setting is made
// absolute once here.
std::string absolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return path;
    }
    return withTrailingSlash(currentDirectory()) + path;
}

// What the operating system says of a path: a file, something else, or nothing it can see.
enum class PathKind { File, Other, Unseen };

PathKind kindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return PathKind::Unseen;
    }
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

// A relative path the operating system does not see may still be an asset SDL reaches on its
// own: on a phone, the files packed in the app itself.
bool opensThroughSdl(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream == nullptr) {
        return false;
    }
    SDL_RWclose(stream);
    return true;
}

bool isRegularFile(const std::string& path) {
    const PathKind kind = kindOf(path);
    return kind == PathKind::File || (kind == PathKind::Unseen && opensThroughSdl(path));
}

std::string firstExisting(const std::string& filename, const std::vector<std::string>& prefixes) {
    for (const auto& prefix : prefixes) {
        // The two are joined as they stand, so a prefix that names a folder must already end in
        // '/'.
        std::string candidate = prefix + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

// "Resources_origin//" and its like would otherwise leave doubled slashes in every answer.
std::string collapseSlashes(const std::string& path) {
    std::string out;
    for (char c : path) {
        // A slash is dropped only when the last kept character is one too: "a//b///" becomes
        // "a/b/".
        if (c != '/' || out.empty() || out.back() != '/') {
            out += c;
        }
    }
    return out;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string programDirectory() {
    char* base = SDL_GetBasePath();
    std::string path = base != nullptr ? std::string(base) : std::string("./");
    // The string came from SDL's allocator, so SDL must free it; null is accepted.
    SDL_free(base);
    return withTrailingSlash(path);
}

// Built programs live in bin/ with the built content in assets/ beside that folder; an
// installed one finds it where the package put it, from its own folder. Where the platform
// knows no program folder (a phone, whose assets are packed in the app), the root is empty:
// names are read through SDL from the app's own assets.
std::string defaultResourceRoot() {
    std::string root = environmentOr("TESSARO_ASSETS", build_settings::kAssets);
    if (!root.empty()) {
        return withTrailingSlash(root);
    }
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    SDL_free(base);
    const std::string program = programDirectory();
    for (const std::string& content :
         {program + "../assets/", program + build_settings::kInstalledContent}) {
        if (isDirectory(content)) {
            return content;
        }
    }
    return program;
}

std::string defaultWritablePath() {
    std::string path = environmentOr("TESSARO_DATA_DIR", build_settings::kDataDir);
    if (!path.empty()) {
        return withTrailingSlash(absolutePath(path));
    }
    // SDL_GetPrefPath needs no SDL_Init; it also creates the folder.
    char* pref = SDL_GetPrefPath("KelmTessaro", "KelmTessaro");
    if (pref == nullptr) {
        log("FileUtils: no per-user directory (%s); writing beside the program", SDL_GetError());
        return programDirectory();
    }
    path = pref;
    SDL_free(pref);
    return withTrailingSlash(path);
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than asked: if 4 of 10 go out, the next round starts 4
        // bytes further on with 6 left. EINTR means a signal came before anything was written, so
        // the same call is repeated.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A rename is only durable once the directory entry itself reaches the disk.
void syncParentDirectory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeThroughTemporary(const std::uint8_t* bytes, std::size_t size, const std::string& fullPath,
                           bool waitForDisk) {
    // The temporary sits beside the target because rename() cannot cross filesystems; within one
    // it replaces the old file in a single step. The process id keeps two running programs from
    // sharing a temporary.
    const std::string temporary = fullPath + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // When durability is asked for, the bytes must reach the disk before the rename, or a power
    // cut could leave the final name on an incomplete file.
    bool ok = writeAll(fd, bytes, size) && (!waitForDisk || ::fsync(fd) == 0);
    // close() stands first in the test so that the descriptor is released even after a failed
    // write; its own error counts as a failure too.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), fullPath.c_str()) == 0) {
        if (waitForDisk) {
            syncParentDirectory(fullPath);
        }
        return true;
    }
    log("FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new FileUtils());
    }
    return slot.get();
}

void FileUtils::setInstance(std::unique_ptr<FileUtils> instance) {
    // The previous instance is destroyed here, so pointers from earlier getInstance() calls stop
    // being valid. Passing null makes the next getInstance() build the default one.
    instanceSlot() = std::move(instance);
}

FileUtils::FileUtils() : _resourceRoot(defaultResourceRoot()) {}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _resourceRoot;
}

std::string FileUtils::defaultResourceRootPath() {
    // Worked out afresh on each call, so it takes no notice of setDefaultResourceRootPath().
    return defaultResourceRoot();
}

FileUtils::~FileUtils() = default;

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot = withTrailingSlash(root);
    // Cached answers may point under the old root.
    _purgeLocked();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    _purgeLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), path);
    _purgeLocked();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return _searchPaths;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Prefixes are built from every pair of search path and folder, so an empty list would leave
    // nothing to search; the single "" keeps the search paths themselves in play.
    _resolutions = folders.empty() ? std::vector<std::string>{""} : folders;
    _purgeLocked();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolutePath(filename)) {
        // Absolute names bypass the search paths and the cache, so this answer comes from the disk
        // each time.
        return isRegularFile(filename) ? filename : std::string();
    }
    std::vector<std::string> prefixes;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (auto found = _fullPathCache.find(filename); found != _fullPathCache.end()) {
            return found->second;
        }
        prefixes = _candidatePrefixes();
        // Read under the same lock as the prefixes, so the two belong together. If it is 7 here
        // and a purge makes it 8 during the search, the result is still returned but not cached.
        generation = _cacheGeneration;
    }
    // The search touches the disk, so it runs unlocked; other threads keep reading the cache.
    std::string fullPath = firstExisting(filename, prefixes);
    std::lock_guard<std::mutex> lock(_mutex);
    if (generation == _cacheGeneration) {
        // An empty result is stored too, so a file created by other means stays missing until a
        // purge. emplace() keeps the existing entry if another thread cached the same name first.
        _fullPathCache.emplace(filename, fullPath);
    }
    return fullPath;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _purgeLocked();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path.front() == '/';
}

std::string FileUtils::pathReadAsStored(const std::string& filename) const {
    return fullPathForFilename(filename);
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    return fullPath.empty() ? Data() : readWholeFile(fullPath);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    // Goes through the virtual getDataFromFile(), so a subclass that overrides it changes text
    // reads as well.
    const Data data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    const bool ok = writeThroughTemporary(data.data(), data.size(), fullPath, true);
    std::lock_guard<std::mutex> lock(_mutex);
    _afterWriteLocked(ok);
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeText(text, fullPath, true);
}

bool FileUtils::writeCacheFile(const std::string& text, const std::string& fullPath) const {
    return writeText(text, fullPath, false);
}

bool FileUtils::writeText(const std::string& text, const std::string& fullPath,
                          bool waitForDisk) const {
    const bool ok = writeThroughTemporary(reinterpret_cast<const std::uint8_t*>(text.data()),
                                          text.size(), fullPath, waitForDisk);
    std::lock_guard<std::mutex> lock(_mutex);
    _afterWriteLocked(ok);
    return ok;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    const bool ok = ::unlink(fullPath.c_str()) == 0;
    // A file that is already gone gives false but no log line.
    if (!ok && errno != ENOENT) {
        log("FileUtils: cannot remove '%s': %s", fullPath.c_str(), std::strerror(errno));
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _purgeLocked();
    return ok;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    // Each prefix ending at a '/' is a parent to make first; the whole path is made last.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        // For "/a/b/c" the parts are "/a", "/a/b" and, once find() returns npos, the whole path.
        // The search starts at index 1 so that a leading '/' does not produce an empty first part.
        const std::string part = path.substr(0, end);
        // EEXIST lets existing parents pass, but mkdir() also reports it when a plain file holds
        // the name; the isDirectory() check at the end catches that for the last part.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            log("FileUtils: cannot create directory '%s': %s", part.c_str(), std::strerror(errno));
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    return isDirectory(path);
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_writablePath.empty()) {
            _writablePath = defaultWritablePath();
        }
        if (_writableFolderMade) {
            return _writablePath;
        }
        path = _writablePath;
    }
    // The folder is looked at on disk once, not at every call: every picture check asks for
    // this path, and the folder only goes away from outside the game, which a failed write
    // then shows.
    const bool made = isDirectory(path) || createDirectory(path);
    std::lock_guard<std::mutex> lock(_mutex);
    if (made && path == _writablePath) {
        _writableFolderMade = true;
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withTrailingSlash(absolutePath(path));
    _writableFolderMade = false;
}

void FileUtils::_afterWriteLocked(bool ok) const {
    _purgeLocked();
    if (!ok) {
        _writableFolderMade = false;  // it may be the folder that went
    }
}

Data FileUtils::readWholeFile(const std::string& fullPath) const {
    // A missing file is an everyday answer; anything else is worth a line.
    const PathKind kind = kindOf(fullPath);
    if (kind == PathKind::Other) {
        log("FileUtils: '%s' is not a file", fullPath.c_str());
        return {};
    }
    if (kind == PathKind::Unseen && !opensThroughSdl(fullPath)) {
        return {};
    }
    // Through SDL, which reads a phone's packed assets as it reads a desktop's files.
    SDL_RWops* stream = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (stream == nullptr) {
        log("FileUtils: cannot read '%s': %s", fullPath.c_str(), SDL_GetError());
        return {};
    }
    Data data;
    const Sint64 size = SDL_RWsize(stream);
    if (size > 0) {
        data.reserve(static_cast<std::size_t>(size));
    }
    // Read to the end rather than trusting the size, which may change under us. SDL answers
    // the end and a failed read alike, but a failed read leaves its error behind.
    SDL_ClearError();
    std::uint8_t buffer[65536];
    for (;;) {
        const std::size_t got = SDL_RWread(stream, buffer, 1, sizeof(buffer));
        if (got == 0) {
            break;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    const bool failed = *SDL_GetError() != '\0';
    SDL_RWclose(stream);
    if (failed) {
        log("FileUtils: cannot read '%s': %s", fullPath.c_str(), SDL_GetError());
        data.clear();
    }
    return data;
}

std::int64_t FileUtils::getFileSize(const std::string& fullPath) const {
    if (kindOf(fullPath) == PathKind::Other) {
        return -1;
    }
    SDL_RWops* stream = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (stream == nullptr) {
        return -1;
    }
    const Sint64 size = SDL_RWsize(stream);
    SDL_RWclose(stream);
    return size;
}

// Call with _mutex held. Search path order outranks folder order: with root "/g/", search paths
// "en" and "base" and folders "hd" and "", the result is "/g/en/hd/", "/g/en/", "/g/base/hd/",
// "/g/base/".
std::vector<std::string> FileUtils::_candidatePrefixes() const {
    std::vector<std::string> roots;
    for (const auto& path : _searchPaths) {
        roots.push_back(withTrailingSlash(isAbsolutePath(path) ? path : _resourceRoot + path));
    }
    if (roots.empty()) {
        roots.push_back(_resourceRoot);
    }
    std::vector<std::string> prefixes;
    for (const auto& root : roots) {
        for (const auto& folder : _resolutions) {
            prefixes.push_back(collapseSlashes(root + withTrailingSlash(folder)));
        }
    }
    return prefixes;
}

// Call with _mutex held; it is not recursive, so locking it again here would deadlock. The method
// is const, over mutable members, because the const write and remove methods need it.
void FileUtils::_purgeLocked() const {
    _fullPathCache.clear();
    ++_cacheGeneration;
}

}  // namespace engine
