// What a new user may try by mistake on the desktop program's command line: each gets one
// clear line and a failing exit code, before any window opens or any frame runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::ProgramRun;

int lineCount(const std::string& output) {
    return static_cast<int>(std::count(output.begin(), output.end(), '\n'));
}

TEST(CommandLine, MistakesAreRefusedAtOnceWithOneClearLine) {
    TempDir dir;
    dir.put("empty/readme.txt", "no content here");
    dir.put("bad.txt", "wait 0.1\nfly 3\nshot early\nwait nan\n");
    dir.put("fine.txt", "wait 0.1\nquit\n");
    const std::string headless = "--headless --fixed-step --data '" + dir.path() + "data' ";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string says;
        int lines;  // 0: any (bad use adds the usage text)
    } cases[] = {
        {"--headless --fixed-step", 2, "needs a --script", 0},
        {headless + "--script '" + dir.path() + "'", 1, "is a folder, not a file", 1},
        {headless + "--script '" + dir.path() + "bad.txt' --screenshot-dir '" + dir.path() + "'", 1,
         "script line 2: unknown command \"fly\"\n"
         "script line 4: wait seconds must be a finite number, 0 or more, not \"nan\"\n",
         3},
        {headless + "--script '" + dir.path() + "fine.txt' --assets '" + dir.path() + "empty'", 1,
         "no game content in " + dir.path() + "empty/ (looked for Resources_origin there)", 1},
    };
    for (const Case& c : cases) {
        const ProgramRun run =
            tessaro::testing::runCommand("'" KELM_TESSARO "' " + c.arguments + " 2>&1");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
        if (c.lines > 0) {
            EXPECT_EQ(lineCount(run.output), c.lines) << c.arguments << "\n" << run.output;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "early.png"));
}

}  // namespace
