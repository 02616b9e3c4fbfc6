/*
 * Moves whole files between disk and strings through the engine's file access.
 */
#include "game/libs/WFile.h"

#include "engine/platform/FileUtils.h"

std::string WFile::getContentFile(const std::string& filename) {
    const engine::Data bytes = engine::FileUtils::getInstance()->getDataFromFile(filename);
    return std::string(bytes.begin(), bytes.end());
}

bool WFile::setContentFile(const std::string& path, const std::string& content) {
    // Returns before the file is touched, so an existing file keeps its old content.
    if (content.empty()) {
        return false;
    }
    return engine::FileUtils::getInstance()->writeStringToFile(content, path);
}
