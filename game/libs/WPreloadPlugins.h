// The learned preload list: every picture the game loads once is written to a list file
// ("data.txt" in the writable directory) and loaded again at the next start, so later screens
// open without a pause.
//
//     WPreloadPlugins::preloadWithFile(writable + "data.txt");   // start-up
//     WPreloadPlugins::push_back("bg/bg2.png");                  // done by checkTextureCache
#pragma once

#include <string>
#include <vector>

class WPreloadPlugins {
  public:
    // Remembers the list file, replaces the list with its names and loads each (no log lines).
    static void preloadWithFile(const std::string& listPath);
    // Remembers the list file and replaces the list with its names, loading none of them (the
    // loading screen decodes what it needs of them itself); false for an empty path.
    static bool takeOver(const std::string& listPath);
    // Appends a new name and writes the list back at the start of the next frame (once for all
    // the names of a frame); empty names, downloads and names already listed change nothing.
    static void push_back(const std::string& name);
    // Writes a change not yet written now.
    static void flush();
    static const std::vector<std::string>& names();
};
