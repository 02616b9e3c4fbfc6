// The checker the game runs on a mission map before it opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "game/level/LevelChecker.h"
#include "game/protection/AssetCipher.h"
#include "tests/level/CipheredAssets.h"
#include "tests/support/TempDir.h"

namespace {

using Findings = std::vector<std::string>;

// Three items are the fewest a map that names any may allow; the two-colour case below is refused.
const char* const kColours = "item_1:1\nitem_2:1\nitem_3:1\n";

// `mode` goes in as it stands, so unless empty it must end with a newline: a heading glued to the
// end of a data line would be read as text and would not open its section.
std::string map(const std::string& mode, const std::string& grids = "") {
    return "// MAP-MODE\n" + mode + "// MAP-QUEST\n1:10\n" + grids;
}

// Findings are compared as a whole list, so their order counts too: size comes before moves. Empty
// text gives one finding, not the missing width and height as well. With one open column left, the
// 2 x 2 board has nothing against it.
TEST(LevelChecker, FindsWhatKeepsAPlayerFromPlaying) {
    const std::string moves = "turn_play:20\n";
    struct Case {
        const char* what;
        std::string text;
        Findings findings;
    } cases[] = {
        {"playable", map("width:3\nheight:3\n" + moves + kColours), {}},
        {"no colour keys: all seven", map("width:8\nheight:10\n" + moves), {}},
        {"unreadable", "", {"cannot read the map"}},
        {"no size", map(moves), {"no \"width\"", "no \"height\""}},
        {"beyond the board, no moves",
         map("width:12\nheight:12\nturn_play:0\n"),
         {"the board is 12 x 12, the largest is 8 x 10", "\"turn_play\" is missing or 0"}},
        {"moves below zero",
         map("width:3\nheight:3\nturn_play:-4\n"),
         {"\"turn_play\" is -4; a mission needs 1 or more"}},
        {"two colours",
         map("width:3\nheight:3\n" + moves + "item_2:1\nitem_5:1\n"),
         {"only 2 colours allowed (item_2, item_5); a board needs three or more"}},
        {"only holes",
         map("width:2\nheight:2\n" + moves, "// MAP-DROP\n1|1|\n1|1|\n"),
         {"every cell of the board is a hole"}},
        {"one column left", map("width:2\nheight:2\n" + moves, "// MAP-DROP\n1|0|\n1|0|\n"), {}},
    };
    // Widest first, then tallest: 12 x 3 is refused further down for its width alone, while 8 x 10
    // itself passes.
    const LevelChecker checker(8, 10);
    for (const Case& c : cases) {
        engine::setRandomSeed(7);
        // The first number after seed 7. Seeding again and drawing after the check must give it
        // once more; had the check drawn one itself, the later draw would come from further along
        // the sequence.
        const int expectedDraw = engine::random(0, 1 << 30);
        engine::setRandomSeed(7);
        EXPECT_EQ(checker.check(c.text), c.findings) << c.what;
        EXPECT_EQ(engine::random(0, 1 << 30), expectedDraw) << c.what << ": no number is drawn";
    }
}

TEST(LevelChecker, AnotherCheckJoinsTheList) {
    LevelChecker checker(8, 10);
    // An added check answers with its finding, or with nullopt when it has none, and then adds
    // nothing to the list.
    checker.add([](const LevelChecker::Map& map) -> std::optional<std::string> {
        return map.isHole(0, 0) ? std::optional<std::string>("the corner is a hole") : std::nullopt;
    });
    const std::string mode = "width:2\nheight:2\nturn_play:5\n";
    // The second grid line is the bottom row, so its leading 1 makes (0,0) the hole. Without a
    // drop grid, as in the next call, the corner is not a hole.
    EXPECT_EQ(checker.check(map(mode, "// MAP-DROP\n0|0|\n1|0|\n")),
              Findings{"the corner is a hole"});
    EXPECT_EQ(checker.check(map(mode)), Findings{});
}

// A board drawn top row first: '.' a cell, '#' a hole, 'S' a stone, 'L' a lock.
std::string drawn(const std::vector<std::string>& rows) {
    // Both grids gain one entry per character, which keeps holes and overlays lined up. The width
    // comes from the first row, so `rows` must not be empty and its rows must be equally long.
    std::string holes = "// MAP-DROP\n";
    std::string overlays = "// MAP-BREAK\n";
    for (const std::string& row : rows) {
        for (const char cell : row) {
            holes += cell == '#' ? "1|" : "0|";
            overlays += cell == 'S' ? "2|" : cell == 'L' ? "5|" : "0|";
        }
        holes += "\n";
        overlays += "\n";
    }
    return map("width:" + std::to_string(rows.front().size()) +
                   "\nheight:" + std::to_string(rows.size()) + "\nturn_play:9\n",
               holes + overlays);
}

// Cells are counted from the bottom left, as the board counts them.
TEST(LevelChecker, FindsCellsNothingEverRefills) {
    // A cell is fed from straight above or from either side of that. In the bar case stones fill
    // (1,1) to (4,1): (1,0) is still fed from (0,1) and (4,0) from (5,1), but (2,0) and (3,0) have
    // three stones above them. The stones themselves are not reported.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Findings findings;
    } cases[] = {
        {"open board", {"....", "....", "...."}, {}},
        {"a slide passes one stone", {"....", ".S..", "...."}, {}},
        {"locks open once broken", {"LLLL", "LLLL", "...."}, {}},
        {"a hole in the top row is fed from beside", {"#...", "....", "...."}, {}},
        {"a bar of stones shades the middle",
         {"......", ".SSSS.", "......"},
         {"cells (2,0), (3,0) are never refilled: no fall or diagonal slide from the top row "
          "reaches them"}},
        {"a corner under two holes",
         {"..###", "...##", "....."},
         {"cell (4,0) is never refilled: no fall or diagonal slide from the top row reaches it"}},
        {"a shelf walls in the column below it",
         {"...", "SS.", "#S.", "..."},
         {"cell (0,0) is never refilled: no fall or diagonal slide from the top row reaches it"}},
    };
    // In the shelf case (0,0) has a hole above it and a stone at (1,1). Its open neighbour (1,0)
    // is no help, since nothing moves sideways.
    const LevelChecker checker(8, 10);
    for (const Case& c : cases) {
        EXPECT_EQ(checker.check(drawn(c.rows)), c.findings) << c.what;
    }
}

// Maps come through the game's file access, enciphered or not; one too large is refused unread.
TEST(LevelChecker, ReadsMapsAsTheGameDoesUpToTheLimit) {
    CipheredAssets files;
    TempDir& assets = files.assets;
    assets.put("map/map1.txt.pack", CipheredAssets::packed(map("width:12\nheight:3\n")));
    std::string large = map("width:3\nheight:3\nturn_play:9\n");
    // Blank lines pad the map without changing what it says, so the size alone decides.
    large.resize(LevelChecker::kMostMapBytes + 1, '\n');
    assets.put("map/map2.txt", large);

    const LevelChecker checker(8, 10);
    EXPECT_EQ(
        checker.checkFile("map/map1.txt"),
        (Findings{"the board is 12 x 3, the largest is 8 x 10", "\"turn_play\" is missing or 0"}));
    EXPECT_EQ(checker.checkFile("map/map2.txt"),
              Findings{"the map holds 1048577 bytes, more than the 1 MiB a map may hold"});
    // Exactly 1048576 bytes still passes: the limit itself is allowed.
    large.resize(LevelChecker::kMostMapBytes);
    assets.put("map/map2.txt", large);
    // The same name now holds another file, so cached entries are dropped before it is looked up
    // again.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(checker.checkFile("map/map2.txt"), Findings{});
    // A file that is not there gives the same finding as empty text.
    EXPECT_EQ(checker.checkFile("map/map3.txt"), Findings{"cannot read the map"});
}

}  // namespace
