// File access for the whole program: finds assets by name through ordered search paths (and
// resolution folders under each), reads whole files as bytes or text, writes files so that an
// interrupted write never leaves a half file, and knows the per-user writable directory.
// Reads go through SDL_RWops, so the same code reads the assets packed in a phone's app (an
// empty asset root: names relative to the app's assets) and a desktop's files.
// One process-wide instance; the protection layer installs a subclass that extends the reads.
//
//     auto* files = engine::FileUtils::getInstance();
//     files->setSearchPaths({"Resources_origin//", "Resources_en//"});
//     std::string map = files->getStringFromFile("map/map1.txt");  // "" when missing
//     files->writeStringToFile("hello", files->getWritablePath() + "data.txt");
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using Data = std::vector<std::uint8_t>;

class FileUtils {
  public:
    static FileUtils* getInstance();
    // Replaces the process instance (the protection layer installs its subclass at start-up).
    static void setInstance(std::unique_ptr<FileUtils> instance);

    virtual ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The asset root; relative search paths live under it.
    void setDefaultResourceRootPath(const std::string& root);
    std::string getDefaultResourceRootPath() const;
    // Where a fresh file access puts the root: TESSARO_ASSETS (or its built-in default), else
    // the built content beside the program's folder (bin/../assets/), else the program's folder.
    static std::string defaultResourceRootPath();
    // Ordered; each is relative to the root or absolute. With none, the root itself is searched.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const;
    // Folders tried under each search path, in order; "" means the search path itself.
    void setSearchResolutionsOrder(const std::vector<std::string>& folders);

    // The full path of a file, or "" when no search path holds it. Answers are cached until
    // purgeCachedEntries() (or a change of paths, or a write or removal through this object).
    virtual std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries();
    virtual bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const;

    // Whole-file reads by name; empty when the file is missing or unreadable.
    virtual Data getDataFromFile(const std::string& filename) const;
    virtual std::string getStringFromFile(const std::string& filename) const;
    // The full path of a file whose read gives its bytes as they lie on disk, so that it may
    // be streamed from there instead of read whole; "" when missing or read otherwise.
    virtual std::string pathReadAsStored(const std::string& filename) const;

    // Writes through a temporary file that replaces the old one only once it is on disk.
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    // For a file that only saves work (a cache the game can rebuild): never half written, but
    // not waited onto the disk, which can take a second on a busy machine.
    bool writeCacheFile(const std::string& text, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    // The size in bytes of a resolved path (a file, or an asset packed in a phone's app); -1
    // when there is none.
    std::int64_t getFileSize(const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;  // with its parents

    // Ends with '/'; created if missing (looked for on the first call, after a change and after
    // a failed write). TESSARO_DATA_DIR, then the build setting, then the
    // per-user directory.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

  protected:
    FileUtils();
    // The bytes of an already resolved path; empty on failure.
    Data readWholeFile(const std::string& fullPath) const;

  private:
    std::vector<std::string> _candidatePrefixes() const;
    void _purgeLocked() const;
    // Forgets the paths found; a failed write makes the next getWritablePath look at its folder.
    void _afterWriteLocked(bool ok) const;
    bool writeText(const std::string& text, const std::string& fullPath, bool waitForDisk) const;

    // Loader threads look files up while the main thread may change paths or purge.
    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutions{""};
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    // Bumped by every purge so that a search that raced with it does not cache a stale answer.
    mutable std::uint64_t _cacheGeneration = 0;
    mutable std::string _writablePath;
    mutable bool _writableFolderMade = false;
};

}  // namespace engine
