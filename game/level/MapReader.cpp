#include "game/level/MapReader.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/libs/WFile.h"
#include "game/libs/WSupport.h"

namespace {

enum class Section { None, Quest, Mode, Drop, Break, Lock, Item };

struct SectionName {
    const char* name;
    Section section;
};

// Tested in this order, so a comment naming two sections enters the first listed here.
constexpr std::array<SectionName, 6> kSections = {{{"MAP-QUEST", Section::Quest},
                                                   {"MAP-MODE", Section::Mode},
                                                   {"MAP-DROP", Section::Drop},
                                                   {"MAP-BREAK", Section::Break},
                                                   {"MAP-LOCK", Section::Lock},
                                                   {"MAP-ITEM", Section::Item}}};

constexpr int kFallbackSize = 8;

bool isGridLike(Section section) {
    return section == Section::Drop || section == Section::Break || section == Section::Lock ||
           section == Section::Item;
}

// A key:value line is good only when it splits into exactly two pieces.
bool splitPair(const std::string& line, std::string& left, std::string& right) {
    const std::vector<std::string> pieces = WSupport::split(line, ':');
    if (pieces.size() != 2) {
        return false;
    }
    left = pieces[0];
    right = pieces[1];
    return true;
}

std::string withoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (c != ' ') {
            kept += c;
        }
    }
    return kept;
}

// Reading the size inserts it, as a designer's file that lacks it still parses at 8 x 8.
int sizeSetting(MapConfig& config, const std::string& key) {
    const int value = config._mapSetting[key];
    return value == 0 ? kFallbackSize : value;
}

}  // namespace

MapReader* MapReader::getInstance() {
    static MapReader instance;
    return &instance;
}

MapConfig MapReader::readerMapFile(const std::string& path) const {
    return readerMapText(WFile::getContentFile(path));
}

MapConfig MapReader::readerMapText(const std::string& content) const {
    MapConfig config;
    std::string text;
    text.reserve(content.size());
    for (char c : content) {
        if (c != '\r') {
            text += c;
        }
    }
    Section section = Section::None;
    int row = 0;
    for (const std::string& line : WSupport::split(text, '\n')) {
        if (line.empty()) {
            continue;
        }
        if (line.rfind("//", 0) == 0) {
            for (const SectionName& candidate : kSections) {
                if (line.find(candidate.name) != std::string::npos) {
                    section = candidate.section;
                    row = isGridLike(section) ? 0 : row;
                    break;
                }
            }
            continue;
        }
        switch (section) {
            case Section::Quest: {
                int code = 0;
                int count = 0;
                _readQuest(line, code, count);
                config._mapQuest[code] = count;
                break;
            }
            case Section::Mode: {
                std::string key;
                int value = 0;
                _readStateMode(line, key, value);
                config._mapSetting[key] = value;
                break;
            }
            case Section::Drop:
            case Section::Lock:
            case Section::Break: {
                const int width = sizeSetting(config, "width");
                const int height = sizeSetting(config, "height");
                MapGrid& grid = section == Section::Drop    ? config._mapDrop
                                : section == Section::Break ? config._mapBreak
                                                            : config._mapLock;
                if (section == Section::Break) {
                    _readMapBackground(line, grid, width, height, row);
                } else {
                    _readMapDrop(line, grid, width, height, row);
                }
                if (row < std::numeric_limits<int>::max()) {
                    ++row;
                }
                break;
            }
            case Section::None:
            case Section::Item:
                break;
        }
    }
    return config;
}

void MapReader::_readQuest(const std::string& line, int& code, int& count) const {
    std::string left;
    std::string right;
    const bool good = splitPair(line, left, right);
    code = good ? WSupport::toInt(left) : 0;
    count = good ? WSupport::toInt(right) : 0;
}

void MapReader::_readStateMode(const std::string& line, std::string& key, int& value) const {
    std::string left;
    std::string right;
    const bool good = splitPair(line, left, right);
    key = good ? withoutBlanks(left) : std::string();
    value = good ? WSupport::toInt(right) : 0;
}

void MapReader::_readMapDrop(const std::string& line, MapGrid& grid, int width, int height,
                             int row) const {
    // Computed wide: a designer's absurd height must not overflow, and rows outside an int
    // are rows no board reads, so they are left out.
    const std::int64_t y = static_cast<std::int64_t>(height) - 1 - row;
    if (y < std::numeric_limits<int>::min() || y > std::numeric_limits<int>::max()) {
        return;
    }
    const std::vector<std::string> pieces = WSupport::split(line, '|');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto x = static_cast<int>(static_cast<std::int64_t>(i) % width);
        grid[x][static_cast<int>(y)] = WSupport::toInt(pieces[i]);
    }
}

void MapReader::_readMapBackground(const std::string& line, MapGrid& grid, int width, int height,
                                   int row) const {
    _readMapDrop(line, grid, width, height, row);
}

void MapReader::_readMapLock(const std::string& line, MapGrid& grid, int width, int height,
                             int row) const {
    _readMapDrop(line, grid, width, height, row);
}
