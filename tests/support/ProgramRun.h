// Runs a real program from a test, as a maker or the build would, and collects what it writes.
//
//     auto run = tessaro::testing::runCommand("'" TESSARO_TOOL "' digest map/map1.txt");
//     EXPECT_EQ(run.exitCode, 0);
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tessaro::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // what reached standard output (add 2>&1 to the line for both)
};

// `commandLine` goes to the shell as it is: quote paths in it.
inline ProgramRun runCommand(const std::string& commandLine) {
    ProgramRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
        run.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tessaro::testing
