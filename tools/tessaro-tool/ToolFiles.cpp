/*
 * Installs the cipher file access as the engine's shared instance for the life of a ToolFiles
 * object, and gives the commands size-limited reads and plain writes. mapFits() and writePlain()
 * go through that shared instance, so they need the object alive; readPlain() opens the path
 * directly and does not.
 */
#include "tools/tessaro-tool/ToolFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/protection/AssetKey.h"
#include "game/protection/CipherFileUtils.h"

namespace tool {

ToolFiles::ToolFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-tool-XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself. If it fails, _scratch stays empty, and both
    // the writable path and the later removal are skipped.
    _scratch = mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
    protection::CipherFileUtils::setKeyResources(protection::assetKey());
    auto files = std::make_unique<protection::CipherFileUtils>();
    files->setDefaultResourceRootPath(std::filesystem::current_path().string());
    if (!_scratch.empty()) {
        files->setWritablePath(_scratch);
    }
    engine::FileUtils::setInstance(std::move(files));
}

ToolFiles::~ToolFiles() {
    engine::FileUtils::setInstance(nullptr);
    if (!_scratch.empty()) {
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_scratch, ignored);
    }
}

std::optional<engine::Data> ToolFiles::readPlain(const std::string& path, const char* command) {
    std::error_code ignored;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ignored)) {
        std::fprintf(stderr, "%s: cannot read %s\n", command, path.c_str());
        return std::nullopt;
    }
    engine::Data bytes;
    char chunk[1 << 16];
    // The last, short read fails but still delivers bytes, hence the gcount test: 70000 bytes
    // arrive as 65536 and then 4464. The limit is tested before the bytes are added, so the buffer
    // never grows past it.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (bytes.size() + static_cast<std::size_t>(in.gcount()) > kMostAssetBytes) {
            std::fprintf(stderr, "%s: %s holds more than the %zu MiB an asset may hold\n", command,
                         path.c_str(), kMostAssetBytes >> 20);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    // The loop ends the same way at the end of the file and on a read error; bad() tells them
    // apart.
    if (in.bad()) {
        std::fprintf(stderr, "%s: cannot read %s\n", command, path.c_str());
        return std::nullopt;
    }
    return bytes;
}

bool ToolFiles::mapFits(const std::string& name, const char* command) {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(name);
    std::error_code error;
    const std::uintmax_t size = full.empty() ? 0 : std::filesystem::file_size(full, error);
    // The error is tested before the size because a failed file_size returns the largest possible
    // number. A map of exactly 1048576 bytes still fits.
    if (full.empty() || error || size <= kMostMapBytes) {
        return true;
    }
    std::fprintf(stderr, "%s: %s holds %ju bytes, more than the %zu MiB a map may hold\n", command,
                 name.c_str(), size, kMostMapBytes >> 20);
    return false;
}

bool ToolFiles::writePlain(const std::string& path, const engine::Data& bytes) {
    auto* files = engine::FileUtils::getInstance();
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The file access replaces a file only once the new one is whole on disk.
    if ((parent.empty() || files->createDirectory(parent.string())) &&
        files->writeDataToFile(bytes, path)) {
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace tool
