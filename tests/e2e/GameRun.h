// The desktop program run headless on a script, as a tester runs it, and what a test reads
// back: the `state` lines it printed and the saved store through `tessaro-tool save-dump`.
//
//     TempDir dir;
//     GameRun run = playScript(dir, "classic_end.txt");
//     EXPECT_EQ(savedValue(saveDump(dir), "XL_HIGHSCORE_2"),
//     std::to_string(scoreOf(run.states[0])));
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace tessaro::e2e {

struct GameRun {
    testing::ProgramRun program;
    std::vector<std::string> states;  // the `state` lines, in order
};

// The `state` lines a run printed, in order.
inline std::vector<std::string> stateLines(const std::string& output) {
    static const std::regex line("\\{\"scene\":[^\\n]*\\}");
    std::vector<std::string> lines;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        lines.push_back(it->str());
    }
    return lines;
}

// The program on `script` (a path), saving into dir/data. `more` adds options; without
// `headless` it opens a window (on the tests' dummy video driver).
inline GameRun playFile(const TempDir& dir, const std::string& script, unsigned seed = 7,
                        const std::string& more = "", bool headless = true) {
    const std::string command = "'" KELM_TESSARO "' " + std::string(headless ? "--headless " : "") +
                                "--fixed-step --seed " + std::to_string(seed) + " --script '" +
                                script + "' --screenshot-dir '" + dir.path() + "' --data '" +
                                dir.path() + "data' " + more + " 2>&1";
    GameRun run{testing::runCommand(command), {}};
    run.states = stateLines(run.program.output);
    return run;
}

// The same for a script text of the test's own.
inline GameRun playText(const TempDir& dir, const std::string& script, unsigned seed = 7,
                        const std::string& more = "", bool headless = true) {
    return playFile(dir, dir.put("script.txt", script), seed, more, headless);
}

// One of the scripts kept in tests/e2e/scripts.
inline GameRun playScript(const TempDir& dir, const std::string& name, unsigned seed = 7,
                          const std::string& more = "") {
    return playFile(dir, E2E_SCRIPTS + name, seed, more);
}

inline std::string saveDump(const TempDir& dir) {
    return testing::runCommand("'" TESSARO_TOOL "' save-dump --data '" + dir.path() + "data'")
        .output;
}

// A value of one JSON line as it is written ("3", "\"500|1|1\""), or "" when the key is absent.
inline std::string fieldOf(const std::string& json, const std::string& key) {
    const std::regex field("\"" + key + "\":(\"[^\"]*\"|\\{[^}]*\\}|[^,}]+)");
    std::smatch match;
    return std::regex_search(json, match, field) ? match[1].str() : "";
}

inline int numberOf(const std::string& json, const std::string& key) {
    const std::string value = fieldOf(json, key);
    return value.empty() ? -1 : std::stoi(value);
}

}  // namespace tessaro::e2e
