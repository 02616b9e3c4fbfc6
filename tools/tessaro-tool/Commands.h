// The commands of tessaro-tool, one source file each. A new command adds its function here and
// one row to the table in main.cpp.
#pragma once

#include <string>
#include <vector>

namespace tool {

// Exit codes: done, something found or failed on the way, or the command line was wrong.
enum ExitCode : int { kSuccess = 0, kFinding = 1, kBadUse = 2 };

using Arguments = std::vector<std::string>;

int runPack(const Arguments& arguments);
int runUnpack(const Arguments& arguments);
int runDigest(const Arguments& arguments);
int runMapDump(const Arguments& arguments);
int runSim(const Arguments& arguments);
int runLevel(const Arguments& arguments);
int runPlaytest(const Arguments& arguments);
// playtest --mode: the classic, time and butterfly games, played to their end.
int runModePlaytest(const Arguments& arguments);
int runSaveDump(const Arguments& arguments);
int runRender(const Arguments& arguments);

}  // namespace tool
