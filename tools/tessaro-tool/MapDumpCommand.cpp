// map-dump FILE: parses a map or configuration file with the game's own reader (through the
// game's file access, so a ".pack" is deciphered) and prints the record as one JSON object.
#include <cstdio>
#include <string>

#include "engine/platform/FileUtils.h"
#include "game/level/MapReader.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/ToolFiles.h"
#include "tools/tessaro-tool/ToolJson.h"

namespace tool {
namespace {

std::string gridJson(const MapGrid& grid) {
    std::string out = "[";
    for (const auto& [x, column] : grid) {
        for (const auto& [y, value] : column) {
            out += (out.size() > 1 ? "," : "");
            out += "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(value) +
                   "]";
        }
    }
    return out + "]";
}

template <typename Map, typename KeyText>
std::string objectJson(const Map& map, KeyText keyText) {
    std::string out = "{";
    for (const auto& [key, value] : map) {
        out += (out.size() > 1 ? "," : "");
        out += jsonText(keyText(key)) + ":" + std::to_string(value);
    }
    return out + "}";
}

}  // namespace

int runMapDump(const Arguments& arguments) {
    if (arguments.size() != 1 || arguments.front().rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: tessaro-tool map-dump FILE\n");
        return kBadUse;
    }
    const std::string& file = arguments.front();
    ToolFiles files;
    if (!engine::FileUtils::getInstance()->isFileExist(file)) {
        std::fprintf(stderr, "map-dump: no file %s\n", file.c_str());
        return kFinding;
    }
    if (!ToolFiles::mapFits(file, "map-dump")) {
        return kFinding;
    }
    // The game's file access answers nothing for a file that does not decipher, as for an
    // empty one; the game reads either as missing, so neither is a record.
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (text.empty()) {
        const bool packed =
            engine::FileUtils::getInstance()->fullPathForFilename(file).ends_with(".pack");
        std::fprintf(stderr, "map-dump: %s %s\n", file.c_str(),
                     packed ? "does not decipher under this key"
                            : "is empty (the game reads it as missing)");
        return kFinding;
    }
    const MapConfig map = MapReader::getInstance()->readerMapText(text);
    const std::string json =
        "{\"drop\":" + gridJson(map._mapDrop) + ",\"break\":" + gridJson(map._mapBreak) +
        ",\"lock\":" + gridJson(map._mapLock) +
        ",\"settings\":" + objectJson(map._mapSetting, [](const std::string& k) { return k; }) +
        ",\"quests\":" + objectJson(map._mapQuest, [](int code) { return std::to_string(code); }) +
        "}";
    std::printf("%s\n", json.c_str());
    return kSuccess;
}

}  // namespace tool
