// Reads the one text format of level maps and mode configuration files into a MapConfig.
// "//" lines naming a section switch sections; "MAP-MODE" and "MAP-QUEST" hold key:value lines,
// "MAP-DROP", "MAP-BREAK" and "MAP-LOCK" hold "|"-separated grid rows, top row first.
//
//     MapConfig config = MapReader::getInstance()->readerMapFile("config/config_quest.txt");
//     int levels = config.getSetting("max_level");
#pragma once

#include <string>

#include "game/level/MapConfig.h"

class MapReader {
  public:
    static MapReader* getInstance();

    // Never fails: a missing or unreadable file gives an empty record.
    MapConfig readerMapFile(const std::string& path) const;
    // The same rules on text already in hand.
    MapConfig readerMapText(const std::string& text) const;

    void _readQuest(const std::string& line, int& code, int& count) const;
    void _readStateMode(const std::string& line, std::string& key, int& value) const;
    // Stores the line's values in grid row height - 1 - row, wrapping at width; 8 stands in for
    // a width or height of 0. The three sections share one rule.
    void _readMapDrop(const std::string& line, MapGrid& grid, int width, int height, int row) const;
    void _readMapBackground(const std::string& line, MapGrid& grid, int width, int height,
                            int row) const;
    void _readMapLock(const std::string& line, MapGrid& grid, int width, int height, int row) const;

  private:
    MapReader() = default;
};
