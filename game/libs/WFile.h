// Whole-file text reads and writes for the game. Reads go through the process file access, so
// an asset may ship enciphered and the caller never knows.
//
//     std::string map = WFile::getContentFile("map/map1.txt");   // "" when missing
//     WFile::setContentFile(writable + "data.txt", list);
#pragma once

#include <string>

class WFile {
  public:
    // The whole file as a text of its full length (NUL bytes kept); "" when missing or empty.
    static std::string getContentFile(const std::string& filename);
    // Replaces the file; an empty content writes nothing and gives false.
    static bool setContentFile(const std::string& path, const std::string& content);
};
