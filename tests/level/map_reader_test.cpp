/*
 * Pins down how map text becomes a MapConfig, including what odd or broken lines turn into. Most
 * tests hand literal text to the shared reader through one helper and compare the resulting
 * settings, quests and grids; one goes through the enciphered file access instead. Grids are
 * indexed by column and then by row, with row 0 at the bottom, although the text lists the top row
 * first. The last test checks the line walk beneath the format, which gives sections, rows and
 * line numbers before any value is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/MapFormat.h"
#include "game/level/MapReader.h"
#include "game/protection/AssetCipher.h"
#include "tests/level/CipheredAssets.h"
#include "tests/support/TempDir.h"

namespace {

// The reader is one shared instance, so the exact comparisons below also show that nothing is
// carried over from an earlier text.
MapConfig parse(const std::string& text) {
    return MapReader::getInstance()->readerMapText(text);
}

// The break grid has one line for a height of 3 and there is no lock section, so that cells and
// sections left out can be tested too.
const char* const kMission =
    "//MAP-MODE\n"
    "width:5\n"
    "height:3\n"
    "turn_play : 20\n"
    "//MAP-QUEST\n"
    "1:12\n"
    "30:4\n"
    "//MAP-DROP\n"
    "1|0|0|0|1|\n"
    "0|0|0|0|0|\n"
    "1|0|0|0|1|\n"
    "//MAP-BREAK\n"
    "0|2|2|2|0|\n";

TEST(MapReader, ReadsAMissionMap) {
    const MapConfig map = parse(kMission);
    EXPECT_EQ(map.getSetting("width"), 5);
    EXPECT_EQ(map.getSetting("turn_play"), 20);
    EXPECT_EQ(map._mapQuest, (std::map<int, int>{{1, 12}, {30, 4}}));
    // The first grid line is the top row.
    EXPECT_EQ(map._mapDrop.at(0).at(2), 1);
    // Fifth piece of the third line: column 4, row 0.
    EXPECT_EQ(map._mapDrop.at(4).at(0), 1);
    EXPECT_EQ(map._mapDrop.at(2).at(1), 0);
    EXPECT_EQ(map._mapBreak.at(1).at(2), 2);
    // Rows the text does not give are absent, not 0, so at() would throw for them.
    EXPECT_EQ(map._mapBreak.at(0).count(1), 0u);
    EXPECT_TRUE(map._mapLock.empty());
}

TEST(MapReader, CarriageReturnsAreIgnoredAnywhere) {
    std::string crlf;
    for (const char* c = kMission; *c != '\0'; ++c) {
        crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    }
    // The first "20" is the value of turn_play, so this carriage return stands in the middle of a
    // line, where trimming line ends would miss it.
    crlf.insert(crlf.find("20"), "\r");
    const MapConfig plain = parse(kMission);
    const MapConfig windows = parse(crlf);
    EXPECT_EQ(windows._mapSetting, plain._mapSetting);
    EXPECT_EQ(windows._mapDrop, plain._mapDrop);
    EXPECT_EQ(windows._mapBreak, plain._mapBreak);
}

TEST(MapReader, CommentsSwitchSectionsOnlyWhenTheyNameOne) {
    const MapConfig map = parse(
        "ignored:1\n"
        "// settings of the level, MAP-MODE below\n"
        "a:1\n"
        "// a note naming no section\n"
        "b:2\n"
        "//MAP-ITEM\n"
        "c:3\n"
        "// then MAP-QUEST and MAP-MODE: the first listed wins\n"
        "7:8\n"
        "d:4 // not a comment here\n");
    // "ignored" comes before any section and is dropped, "b" stays in the settings because the
    // note above it names no section, and "c" belongs to the item section.
    EXPECT_EQ(map._mapSetting, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // A "//" inside a line is just text: "d" reads as code 0.
    EXPECT_EQ(map._mapQuest, (std::map<int, int>{{0, 4}, {7, 8}}));
}

TEST(MapReader, PairLines) {
    const struct {
        std::string line;
        std::string key;
        int value;
    } cases[] = {
        {"score add : 12", "scoreadd", 12},
        {"key:  -3", "key", -3},
        {"\tkey:1", "\tkey", 1},
        {"key:5:", "key", 5},
        {"key:", "", 0},
        {"key", "", 0},
        {"a:1:2", "", 0},
        {"n:12abc", "n", 12},
        {"n:abc", "n", 0},
    };
    // The whole map is compared, which shows that a line without exactly two pieces is not
    // skipped: it stores 0 under the empty key. "a:1:2" has three pieces and "key:" has one, while
    // "key:5:" has two because a closing colon adds none.
    for (const auto& c : cases) {
        const MapConfig map = parse("//MAP-MODE\n" + c.line + "\n");
        EXPECT_EQ(map._mapSetting, (std::map<std::string, int>{{c.key, c.value}})) << c.line;
    }
    // The empty key reads as code 0 here, so a broken quest line leaves the entry 0:0.
    EXPECT_EQ(parse("//MAP-QUEST\n15\n")._mapQuest, (std::map<int, int>{{0, 0}}));
    // A repeated key keeps its last value.
    EXPECT_EQ(parse("//MAP-MODE\nk:1\nk:2\n").getSetting("k"), 2);
}

TEST(MapReader, GridLines) {
    // Eight rows by default: the first line is row 7, the eighth row 0, a ninth row -1.
    std::string eightRows = "//MAP-DROP\n";
    // Each line holds its own index, so value v belongs in row 7 - v.
    for (int i = 0; i < 9; ++i) {
        eightRows += std::to_string(i) + "\n";
    }
    const MapConfig tall = parse(eightRows);
    EXPECT_EQ(tall._mapDrop.at(0).at(7), 0);
    EXPECT_EQ(tall._mapDrop.at(0).at(0), 7);
    EXPECT_EQ(tall._mapDrop.at(0).at(-1), 8);

    // Empty pieces read 0; a trailing bar adds nothing.
    const MapConfig gaps = parse("//MAP-MODE\nwidth:5\nheight:1\n//MAP-LOCK\n1||2|\n");
    // Columns 3 and 4 stay absent though the width is 5.
    EXPECT_EQ(gaps._mapLock, (MapGrid{{0, {{0, 1}}}, {1, {{0, 0}}}, {2, {{0, 2}}}}));

    // A line longer than the width wraps over the same row from the left.
    const MapConfig wrap = parse("//MAP-MODE\nwidth:2\nheight:1\n//MAP-BREAK\n1|2|3\n");
    // Pieces 1, 2, 3 go to columns 0, 1, 0, so the 3 replaces the 1.
    EXPECT_EQ(wrap._mapBreak, (MapGrid{{0, {{0, 3}}}, {1, {{0, 2}}}}));
}

TEST(MapReader, GridsBeforeTheSizeUseEightAndInsertIt) {
    const MapConfig map = parse("//MAP-DROP\n1\n//MAP-MODE\nheight:3\n//MAP-BREAK\n1\n");
    EXPECT_EQ(map._mapDrop.at(0).at(7), 1);
    EXPECT_EQ(map._mapBreak.at(0).at(2), 1);
    // The text gives no width; the 0 is left behind by looking it up for the grids.
    EXPECT_EQ(map._mapSetting, (std::map<std::string, int>{{"height", 3}, {"width", 0}}));
}

TEST(MapReader, EachGridSectionCountsRowsFromTheTopAgain) {
    const MapConfig map =
        parse("//MAP-MODE\nwidth:1\nheight:2\n//MAP-DROP\n1\n//MAP-MODE\nx:1\n//MAP-DROP\n2\n3\n");
    // The second drop section starts at row 1 again, so its 2 replaces the earlier 1 and its 3
    // goes to row 0. Had the count gone on, the 2 would be in row 0 and the 3 in row -1.
    EXPECT_EQ(map._mapDrop, (MapGrid{{0, {{1, 2}, {0, 3}}}}));
}

TEST(MapReader, AbsurdSizesParseWithoutFault) {
    const MapConfig map =
        parse("//MAP-MODE\nwidth:-2147483648\nheight:-2147483648\n//MAP-DROP\n1|2|3\n4\n");
    EXPECT_TRUE(map._mapDrop.empty());
    const MapConfig narrow = parse("//MAP-MODE\nwidth:-2\nheight:99999999999\n//MAP-DROP\n1|2|3\n");
    // The height is held to the largest int, 2147483647, so the top row is 2147483646. With width
    // -2 the third piece falls on column 0, as it would with width 2.
    EXPECT_EQ(narrow._mapDrop.at(0).at(2147483646), 3);
}

TEST(MapReader, ReadsFilesThroughTheCipherAndMissingOnesAreEmpty) {
    CipheredAssets files;
    // Stored under the digest name alone, so the read below must turn the plain name into it and
    // decipher the bytes.
    files.assets.put(AssetCipher::md5Filename("map/map1.txt") + ".pack",
                     CipheredAssets::packed(kMission));

    EXPECT_EQ(MapReader::getInstance()->readerMapFile("map/map1.txt").getSetting("turn_play"), 20);
    const MapConfig missing = MapReader::getInstance()->readerMapFile("map/map999.txt");
    EXPECT_TRUE(missing._mapSetting.empty() && missing._mapDrop.empty());
}

}  // namespace

namespace {
// A copy of each line handed out, kept so that the whole walk can be compared at once after it
// ends.
struct WalkedLine {
    MapFormat::Section section;
    int row, number;
    std::string text;
    bool operator==(const WalkedLine&) const = default;
};
}  // namespace

// The one line walk every reader of the format shares: rows count from each section's start,
// line numbers count every line of the file, carriage returns vanish wherever they stand.
TEST(MapFormat, WalksDataLinesWithTheirSectionRowAndLineNumber) {
    std::vector<WalkedLine> lines;
    MapFormat::walk(
        "before\n// MAP-DROP\n1|0\r\n\n// just a note\n0|1\n// MAP-MODE and MAP-ITEM\n"
        "wi\rdth:2\n// MAP-ITEM\n1 2\n// MAP-DROP again\n3|3\n",
        [&lines](const MapFormat::Line& line) {
            lines.push_back({line.section, line.row, line.number, line.text});
        });
    using S = MapFormat::Section;
    EXPECT_EQ(lines, (std::vector<WalkedLine>{{S::None, -1, 1, "before"},
                                              {S::Drop, 0, 3, "1|0"},
                                              {S::Drop, 1, 6, "0|1"},
                                              {S::Mode, -1, 8, "width:2"},
                                              {S::Item, 0, 10, "1 2"},
                                              {S::Drop, 0, 12, "3|3"}}));
}
