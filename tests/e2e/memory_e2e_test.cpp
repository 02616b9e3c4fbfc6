// The desktop program's memory over a long session: what it holds after 200 autoplayed moves
// (three games and the start of a fourth, each ending in its result dialog) is within 2 MiB of
// what it held after 20: pictures, sounds, labels and pooled nodes come back to what a game
// needs. (scripts/measure makes the same check in a real window, drawing every frame.)
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

long residentKibAt(const std::string& output, const std::string& mark) {
    const std::regex line("mark " + mark + " [^\\n]*rss-kib=(\\d+)");
    std::smatch match;
    return std::regex_search(output, match, line) ? std::stol(match[1]) : -1;
}

TEST(Memory, TwoHundredMovesHoldNoMoreThanTwenty) {
    if (kUnderAddressSanitizer) {
        GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
    }
    TempDir dir;
    // A classic game runs until its clock is out; each replay starts the next on a new board.
    std::string script =
        "expect-scene 1\npress button/btn_play.png\nexpect-scene 2\n"
        "press item/btn_classic.png\nexpect-scene 4\nwait 3\nautoplay 20\nmark moves-20\n";
    for (int game = 0; game < 3; ++game) {
        script += "autoplay 500\npress button/btn_replay_green.png\nwait 3\n";
    }
    script += "autoplay 20\nmark moves-200\n";
    dir.put("script.txt", script);
    const tessaro::testing::ProgramRun run = tessaro::testing::runCommand(
        "'" KELM_TESSARO "' --headless --fixed-step --seed 5 --script '" + dir.path() +
        "script.txt' --data '" + dir.path() + "data' 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const long early = residentKibAt(run.output, "moves-20");
    const long late = residentKibAt(run.output, "moves-200");
    ASSERT_GT(early, 0) << run.output;
    ASSERT_GT(late, 0) << run.output;
    EXPECT_LE(late - early, 2 * 1024)
        << "after 20 moves " << early << " KiB, after 200 " << late << " KiB";
}

}  // namespace
