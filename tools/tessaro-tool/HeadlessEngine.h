// What the board commands (sim, level) need to run the game's own board without a window: the
// engine on a bare scene with no renderer, and configuration files from the asset root.
//
//     tool::ToolFiles files;
//     tool::useGameAssets();
//     tool::HeadlessEngine engine;   // a clean engine while it lives
#pragma once

namespace tool {

// The configuration file every board reads first.
inline constexpr const char* kBoardConfiguration = "config/config.txt";

// Points the file access at the asset root as the game finds it (TESSARO_ASSETS, else the
// built content beside the program) and the game's search paths. False, with one line on
// stderr naming `command`, when the game's configuration files are not there. Needs a
// ToolFiles alive.
bool useGameAssets(const char* command);

class HeadlessEngine {
  public:
    HeadlessEngine();
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;
};

}  // namespace tool
