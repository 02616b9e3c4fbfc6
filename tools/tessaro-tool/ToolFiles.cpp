#include "tools/tessaro-tool/ToolFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "game/protection/AssetKey.h"
#include "game/protection/CipherFileUtils.h"

namespace tool {

ToolFiles::ToolFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-tool-XXXXXX").string();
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
        std::filesystem::remove_all(_scratch, ignored);
    }
}

std::optional<engine::Data> ToolFiles::readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path)) {
        return std::nullopt;
    }
    return engine::Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
