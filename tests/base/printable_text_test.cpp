// Log lines are printable text: whatever bytes a damaged file or a long text brings, a line
// shows them as codes, keeps every whole character and is cut only where one ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/PrintableText.h"

namespace {

TEST(PrintableText, EscapesWhatIsNotPrintableUtf8AndCutsBetweenCharacters) {
    const struct {
        std::string text;
        std::size_t most;
        std::string printed;
    } cases[] = {
        {"map/map1.txt", std::string::npos, "map/map1.txt"},
        {"caf\xc3\xa9 \xe2\x98\x85 \xf0\x9f\xa6\x8b", std::string::npos,
         "caf\xc3\xa9 \xe2\x98\x85 \xf0\x9f\xa6\x8b"},  // two, three and four bytes kept
        {std::string("a\0b\n\x7f", 5), std::string::npos, "a\\x00b\\x0a\\x7f"},
        {"\x89PNG\xff\xfe", std::string::npos, "\\x89PNG\\xff\\xfe"},
        {"\xc3", std::string::npos, "\\xc3"},                    // a character cut short
        {"\xc0\xaf", std::string::npos, "\\xc0\\xaf"},           // an over-long slash
        {"\xed\xa0\x80", std::string::npos, "\\xed\\xa0\\x80"},  // a lone surrogate
        {"\xc2\x85", std::string::npos, "\\xc2\\x85"},           // a C1 control
        {"ab\xe2\x98\x85"
         "cd",
         4, "ab..."},  // the star would not fit whole
        {"ab\xe2\x98\x85"
         "cd",
         5, "ab\xe2\x98\x85..."},
        {"abc", 3, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::printableText(c.text, c.most), c.printed) << c.text;
    }
}

TEST(PrintableText, EveryLogLineIsPrintableAndCutWhereACharacterEnds) {
    engine::LogCapture capture;
    engine::log("TextureCache: no picture %s", "\x01\x89PNG");
    // Past the longest line, a line of stars ends on a whole one.
    std::string stars;
    for (int i = 0; i < 1000; ++i) {
        stars += "\xe2\x98\x85";
    }
    engine::log("%s", stars.c_str());
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "TextureCache: no picture \\x01\\x89PNG");
    const std::string& cut = capture.lines()[1];
    EXPECT_LE(cut.size(), engine::kLongestLine + 3);
    ASSERT_TRUE(cut.ends_with("\xe2\x98\x85..."));
    EXPECT_EQ((cut.size() - 3) % 3, 0u);
}

}  // namespace
