/*
 * Turns file text into a MapConfig by passing each data line from MapFormat::walk to the reader
 * for its section. The grid sections take their width and height from the settings gathered so
 * far, so the MAP-MODE section has to stand before the grids it sizes. MAP-ITEM lines and lines
 * ahead of the first section are passed over. The shared instance holds no state, as each call
 * builds its own record.
 */
#include "game/level/MapReader.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "game/level/MapFormat.h"
#include "game/libs/WFile.h"
#include "game/libs/WSupport.h"

namespace {

constexpr int kFallbackSize = 8;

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

// Drops spaces inside the text as well as at its ends, so " turn _play " becomes "turn_play"; tabs
// are kept.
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
    // Only 0 is replaced; a negative size is passed on as it stands.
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
    // walk calls the lambda before it returns, so capturing the local config by reference is
    // enough.
    MapFormat::walk(content, [&](const MapFormat::Line& line) {
        switch (line.section) {
            case MapFormat::Section::Quest: {
                int code = 0;
                int count = 0;
                _readQuest(line.text, code, count);
                // A code that appears twice keeps the count of its last line.
                config._mapQuest[code] = count;
                break;
            }
            case MapFormat::Section::Mode: {
                std::string key;
                int value = 0;
                _readStateMode(line.text, key, value);
                config._mapSetting[key] = value;
                break;
            }
            case MapFormat::Section::Drop:
                _readMapDrop(line.text, config._mapDrop, sizeSetting(config, "width"),
                             sizeSetting(config, "height"), line.row);
                break;
            case MapFormat::Section::Break:
                _readMapBackground(line.text, config._mapBreak, sizeSetting(config, "width"),
                                   sizeSetting(config, "height"), line.row);
                break;
            case MapFormat::Section::Lock:
                // The lock grid shares the hole grid's rule.
                _readMapDrop(line.text, config._mapLock, sizeSetting(config, "width"),
                             sizeSetting(config, "height"), line.row);
                break;
            case MapFormat::Section::None:
            case MapFormat::Section::Item:
                break;
        }
    });
    return config;
}

void MapReader::_readQuest(const std::string& line, int& code, int& count) const {
    std::string left;
    std::string right;
    const bool good = splitPair(line, left, right);
    // A line that does not split in two gives 0 and 0, and readerMapText stores that pair too, so
    // it leaves an entry under code 0.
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

// Flips the file's top-first order to the grid's bottom-first one. With height 9, row 0 goes to y
// = 8 and row 8 to y = 0; a tenth line goes to y = -1 and is stored there all the same.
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
        // With width 9, piece 9 wraps to x = 0 and overwrites piece 0 of the same line. The
        // remainder needs a width other than 0, which sizeSetting provides for lines coming from
        // readerMapText.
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
