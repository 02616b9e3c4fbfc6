// File access for the tool's commands: the game's own cipher file access under the key setting
// (so a command reads exactly what the game would), rooted at the current directory, plus plain
// whole-file reads and writes of the paths a maker gives.
//
//     tool::ToolFiles files;                       // installed while it lives
//     std::optional<engine::Data> bytes = tool::ToolFiles::readPlain("gem.png", "pack");
//     if (!tool::ToolFiles::mapFits("map1.txt", "level")) return tool::kFinding;
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/platform/FileUtils.h"
#include "game/level/LevelChecker.h"

namespace tool {

class ToolFiles {
  public:
    ToolFiles();
    ~ToolFiles();
    ToolFiles(const ToolFiles&) = delete;
    ToolFiles& operator=(const ToolFiles&) = delete;

    // The largest asset and the largest map the tools read: far beyond anything the game
    // ships, small enough that a wrong file (a device, a disc image) is refused at once.
    static constexpr std::size_t kMostAssetBytes = 64u << 20;
    static constexpr std::size_t kMostMapBytes = LevelChecker::kMostMapBytes;

    // The bytes as stored; nothing (with one line on stderr naming `command`) when the file
    // cannot be read or holds more than kMostAssetBytes. Reads no further than that, so an
    // endless input such as /dev/zero is refused too.
    static std::optional<engine::Data> readPlain(const std::string& path, const char* command);
    // False (with one line on stderr) when the map the game's file access finds under `name`
    // holds more than kMostMapBytes; true when it fits or when there is no such file (the
    // caller reports that its own way). Needs a ToolFiles alive.
    static bool mapFits(const std::string& name, const char* command);
    // Makes the parent folders; false (with a line on stderr) when the write fails. Needs a
    // ToolFiles alive.
    static bool writePlain(const std::string& path, const engine::Data& bytes);

  private:
    // The tool writes nothing of its own, but the file access wants a writable directory: a
    // fresh empty one, removed at the end, so that no file a maker names falls inside it.
    std::string _scratch;
};

}  // namespace tool
