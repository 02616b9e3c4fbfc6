// File access for the tool's commands: the game's own cipher file access under the key setting
// (so a command reads exactly what the game would), rooted at the current directory, plus plain
// whole-file reads and writes of the paths a maker gives.
//
//     tool::ToolFiles files;                       // installed while it lives
//     std::optional<engine::Data> bytes = tool::ToolFiles::readPlain("map1.txt");
#pragma once

#include <optional>
#include <string>

#include "engine/platform/FileUtils.h"

namespace tool {

class ToolFiles {
  public:
    ToolFiles();
    ~ToolFiles();
    ToolFiles(const ToolFiles&) = delete;
    ToolFiles& operator=(const ToolFiles&) = delete;

    // The bytes as stored; nothing when the file cannot be read.
    static std::optional<engine::Data> readPlain(const std::string& path);
    // Makes the parent folders; false (with a line on stderr) when the write fails. Needs a
    // ToolFiles alive.
    static bool writePlain(const std::string& path, const engine::Data& bytes);

  private:
    // The tool writes nothing of its own, but the file access wants a writable directory: a
    // fresh empty one, removed at the end, so that no file a maker names falls inside it.
    std::string _scratch;
};

}  // namespace tool
