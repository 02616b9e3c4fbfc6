// The game library as a host app loads it: a separate JVM loads libkelmtessaro.so (whose
// JNI_OnLoad registers the host's native method), runs its SDL_main headless on a script, sees
// the game's calls arrive in Java and answers one from a Java thread; the answer must reach the
// game's saved store.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::runCommand;

TEST(SharedLibraryTest, ShowsTheHostOnlyItsTwoEntries) {
    const auto run = runCommand("nm -D --defined-only '" KELMTESSARO_LIBRARY "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string names;
    for (std::size_t at = 0; at < run.output.size();) {
        const std::size_t end = run.output.find('\n', at);
        const std::string line = run.output.substr(at, end - at);
        names += line.substr(line.rfind(' ') + 1) + " ";
        at = end == std::string::npos ? end : end + 1;
    }
    EXPECT_EQ(names, "JNI_OnLoad SDL_main ");
}

TEST(SharedLibraryTest, AJvmRunsTheGameAndTalksWithItBothWays) {
    TempDir data;
    const std::string script = data.put("script.txt", "wait 3\nexpect-scene 1\nquit\n");
    const auto run =
        runCommand(JAVA_LAUNCH_PREFIX "'" JAVA_EXECUTABLE "' -Djava.library.path='" LIBRARY_DIRS
                                      "' -cp '" TESSARO_TEST_CLASSES "' " LIBRARY_HOST_CLASS
                                      " --headless --fixed-step --data '" +
                   data.path() + "' --script '" + script + "' 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The game's calls into its host, made on the game's thread, reached the Java side.
    EXPECT_NE(run.output.find("actionType 3 0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("isNetworked\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("answered from host-answer\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SDL_main returned 0\n"), std::string::npos) << run.output;

    // The host's answer (a paid free-gold video of 5) crossed back and was saved.
    const auto dump = runCommand("'" TESSARO_TOOL "' save-dump --data '" + data.path() + "'");
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_NE(dump.output.find("\"XL_SPECIAL_COUNT\":5,"), std::string::npos) << dump.output;
}

}  // namespace
