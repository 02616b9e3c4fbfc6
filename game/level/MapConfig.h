// A parsed map or configuration file: the hole, overlay and lock grids (column, then row, row 0
// at the bottom), the named integer settings and the quest table (quest code to count).
//
//     MapConfig map = MapReader::getInstance()->readerMapFile("map/map1.txt");
//     int moves = map.getSetting("turn_play");           // 0 when the file has none
//     bool hole = map._mapDrop[x][y] != 0;
#pragma once

#include <map>
#include <string>

using MapGrid = std::map<int, std::map<int, int>>;

struct MapConfig {
    MapGrid _mapDrop;
    MapGrid _mapBreak;
    MapGrid _mapLock;
    std::map<std::string, int> _mapSetting;
    std::map<int, int> _mapQuest;

    // Reads without inserting: 0 for a key the file does not set.
    int getSetting(const std::string& key) const {
        const auto found = _mapSetting.find(key);
        return found == _mapSetting.end() ? 0 : found->second;
    }
};
