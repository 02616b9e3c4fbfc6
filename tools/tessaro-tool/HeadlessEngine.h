// What the board commands (sim, level) need to run the game's own board without a window: the
// engine on a bare scene with no renderer, and configuration files from the asset root.
//
//     tool::ToolFiles files;
//     tool::useGameAssets();
//     tool::HeadlessEngine engine;   // a clean engine while it lives
#pragma once

namespace tool {

// Points the file access at the asset root (TESSARO_ASSETS, or the built-in default) and the
// game's search paths. Needs a ToolFiles alive.
void useGameAssets();

class HeadlessEngine {
  public:
    HeadlessEngine();
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;
};

}  // namespace tool
