// The desktop program's memory over a long session: what it holds after 200 autoplayed moves
// (three games and the start of a fourth, each ending in its result dialog) is within 2 MiB of
// what it held after 20: what play shows and plays is decoded before the first move, and
// pictures, sounds, labels and pooled nodes come back to what a game needs. Seed 11 plays long
// games that reach specials and praise a short one never shows; the window run draws every
// frame through the software path, labels and all (scripts/measure checks the same under X).
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

using namespace tessaro::e2e;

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

// One figure ("rss-kib", "heap-kib", "anon-kib") of the line a `mark` printed; -1 if absent.
long kibAt(const std::string& output, const std::string& mark, const std::string& figure) {
    const std::regex line("mark " + mark + " [^\\n]*" + figure + "=(-?\\d+)");
    std::smatch match;
    return std::regex_search(output, match, line) ? std::stol(match[1]) : -1;
}

// "rss 48212 KiB (heap 9800, anonymous 14300)": what a failure needs to say where it grew.
std::string memoryAt(const std::string& output, const std::string& mark) {
    return "rss " + std::to_string(kibAt(output, mark, "rss-kib")) + " KiB (heap " +
           std::to_string(kibAt(output, mark, "heap-kib")) + ", anonymous " +
           std::to_string(kibAt(output, mark, "anon-kib")) + ")";
}

struct Session {
    const char* name;
    unsigned seed;
    bool headless;
};

void PrintTo(const Session& session, std::ostream* out) {
    *out << session.name;
}

class Memory : public ::testing::TestWithParam<Session> {};

TEST_P(Memory, TwoHundredMovesHoldNoMoreThanTwenty) {
    if (kUnderAddressSanitizer) {
        GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
    }
    const Session& session = GetParam();
    TempDir dir;
    // A classic game runs until no move is left; each replay starts the next on a new board.
    std::string script =
        "expect-scene 1\npress button/btn_play.png\nexpect-scene 2\n"
        "press item/btn_classic.png\nexpect-scene 4\nwait 3\nautoplay 20\n"
        "mark moves-20\n";
    for (int game = 0; game < 3; ++game) {
        script += "autoplay 500\npress button/btn_replay_green.png\nwait 3\n";
    }
    script += "autoplay 20\nmark moves-200\nquit\n";
    const GameRun run = playText(dir, script, session.seed,
                                 session.headless ? "" : "--renderer software", session.headless);
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output;
    const long early = kibAt(run.program.output, "moves-20", "rss-kib");
    const long late = kibAt(run.program.output, "moves-200", "rss-kib");
    ASSERT_GT(early, 0) << run.program.output;
    ASSERT_GT(late, 0) << run.program.output;
    EXPECT_LE(late - early, 2 * 1024)
        << "after 20 moves " << memoryAt(run.program.output, "moves-20") << ", after 200 "
        << memoryAt(run.program.output, "moves-200");
}

INSTANTIATE_TEST_SUITE_P(Sessions, Memory,
                         ::testing::Values(Session{"ShortGames", 5, true},
                                           Session{"LongGames", 11, true},
                                           Session{"InAWindow", 5, false}),
                         [](const ::testing::TestParamInfo<Session>& session) {
                             return std::string(session.param.name);
                         });

}  // namespace
