// The board's commands of tessaro-tool, run as a maker runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// Only standard output lands in out, because tool() drops the error stream; a test about messages
// calls runCommand itself with its own redirection.
struct ToolRun {
    int exitCode;
    std::string out;
};

// The arguments are pasted unquoted into a shell command line, so a path holding a space would
// split in two and a test may pass several arguments in one string.
ToolRun tool(const std::string& arguments) {
    const auto run =
        tessaro::testing::runCommand(std::string(TESSARO_TOOL) + " " + arguments + " 2>/dev/null");
    return {run.exitCode, run.output};
}

// Rows stand top first, while a move counts y from the bottom: cell 0,1 is the first 5 of "5 6 5"
// and cell 0,0 the 6 of "6 5 5".
const char* const kLayout =
    "// MAP-MODE\nwidth:3\nheight:3\nscore_origin:10\nscore_add_more:5\n"
    "// MAP-ITEM\n2 3 6\n5 6 5\n6 5 5\n";

}  // namespace

// Swapping 0,1 with 0,0 turns the bottom row into 5 5 5. The three go, the rows "6 6 5" and "2 3
// 6" each drop by one, and the scripted refill 1, 2, 3 becomes the new top row, which is the board
// printed last.
TEST(SimCommand, PlaysTheMovesAndPrintsEveryCallbackThenTheBoard) {
    TempDir dir;
    const std::string layout = dir.put("layout.txt", kLayout);
    const ToolRun run = tool("sim " + layout + " --mode 2 --move 0,1:0,0 --refill 1,2,3 --seed 4");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The whole text is compared, so the order of the callbacks, their times and the number format
    // are all fixed here. The scores follow from the layout: score_origin 10 for the first piece,
    // then score_add_more 5 on top for each next one, giving 10, 15 and 20.
    EXPECT_EQ(run.out,
              "{\"t\":0.000,\"slot\":\"callbackActionGameType\",\"args\":[2]}\n"
              "{\"t\":0.400,\"slot\":\"callbackSubQuest\",\"args\":[5,0.000,1]}\n"
              "{\"t\":0.400,\"slot\":\"callbackSubQuest\",\"args\":[5,0.000,1]}\n"
              "{\"t\":0.400,\"slot\":\"callbackSubQuest\",\"args\":[5,0.000,1]}\n"
              "{\"t\":0.600,\"slot\":\"callbackAddScore\",\"args\":[10]}\n"
              "{\"t\":0.600,\"slot\":\"callbackAddScore\",\"args\":[15]}\n"
              "{\"t\":0.600,\"slot\":\"callbackAddScore\",\"args\":[20]}\n"
              "{\"t\":0.600,\"slot\":\"callbackPlaySound\","
              "\"args\":[\"sound/snd_object_fell_1.mp3\",0.000]}\n"
              "{\"t\":1.000,\"slot\":\"callbackAddMoved\",\"args\":[]}\n"
              "{\"t\":1.200,\"slot\":\"callbackActionGameType\",\"args\":[1]}\n"
              "{\"board\":[\"1 2 3\",\"2 3 6\",\"6 6 5\"]}\n");
}

// A mission's end: the row special left on the board fires, then the verdict comes.
TEST(SimCommand, EndsTheGameAsAMissionDoesWhenAsked) {
    TempDir dir;
    const std::string layout = dir.put(
        "layout.txt", "// MAP-MODE\nwidth:3\nheight:3\n// MAP-ITEM\n1 2 3\n4 5r 6\n7 1 2\n");
    // Once the middle row is gone, 1 2 3 drops onto 7 1 2 and the three refills 3, 4, 3 fill the
    // top. No three alike meet, so the refill starts no further line.
    const ToolRun run = tool("sim " + layout + " --end --refill 3,4,3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The comma after 11 keeps a longer number such as 110 from matching; the arguments behind it
    // are left open.
    EXPECT_NE(run.out.find("\"slot\":\"callbackSubQuest\",\"args\":[11,"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("callbackEndGameCheckQuest"), std::string::npos) << run.out;
}

// Exit code 2 stands for a command line that makes no sense, 1 for a map that cannot be read or
// played.
TEST(SimCommand, RefusesBadUseWithOneLine) {
    TempDir dir;
    const std::string layout = dir.put("layout.txt", kLayout);
    // In order: no layout, a mode out of range, a move without a target, a target in column 3 of a
    // board whose columns end at 2, and a refill value out of range.
    for (const std::string& arguments :
         {std::string("sim"), "sim " + layout + " --mode 5", "sim " + layout + " --move 0,1",
          "sim " + layout + " --move 0,0:3,0", "sim " + layout + " --refill 1,9",
          // Cells that are not neighbours: diagonal, two apart, the same cell.
          "sim " + layout + " --move 0,0:1,1", "sim " + layout + " --move 0,0:2,0",
          "sim " + layout + " --move 1,1:1,1"}) {
        // The order of the redirections matters: errors go to the captured stream first, then the
        // normal output is thrown away. The other way round both would be lost and the count of
        // lines below would be 0.
        const auto run = tessaro::testing::runCommand(std::string(TESSARO_TOOL) + " " + arguments +
                                                      " 2>&1 >/dev/null");
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_EQ(tool("sim " + dir.path() + "missing.txt").exitCode, 1);
    // The level command names 8 x 10 as the largest board, so at 9 x 9 only the width is too much.
    const std::string big = dir.put("big.txt", "// MAP-MODE\nwidth:9\nheight:9\n");
    EXPECT_EQ(tool("sim " + big).exitCode, 1);
}

// A PNG's size, read from its header.
std::pair<int, int> pictureSize(const std::string& png) {
    // Reads four bytes with the highest first, as PNG stores its numbers: 0, 0, 0, 206 gives 206.
    // The bytes go through unsigned char because a plain char may be signed, and 206 would then
    // count as -50.
    const auto word = [&png](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4 && i < png.size(); ++i) {
            value = value * 256 + static_cast<unsigned char>(png[i]);
        }
        return value;
    };
    // Eight bytes of signature and eight of chunk length and type come before the width at 16 and
    // the height at 20, hence the 24. The length is tested first because compare throws on an
    // empty string. Anything that is not a PNG gives 0 x 0, which no test expects.
    return png.size() < 24 || png.compare(1, 3, "PNG") != 0 ? std::pair{0, 0}
                                                            : std::pair{word(16), word(20)};
}

// The start board drawn with the game's pictures: the board's cells at the game's scale with a
// margin, the same picture for the same seed, and a plain board different from one with stones.
TEST(RenderCommand, DrawsTheStartBoardTheSameWayForTheSameSeed) {
    TempDir dir;
    const std::string plain = dir.put("plain.txt", kLayout);
    const std::string stones = dir.put(
        "stones.txt", "// MAP-MODE\nwidth:3\nheight:3\n// MAP-BREAK\n2|2|2|\n0|0|0|\n0|0|0|\n");
    ASSERT_EQ(tool("render " + plain + " -o " + dir.path() + "a.png --seed 3").exitCode, 0);
    ASSERT_EQ(tool("render " + plain + " -o " + dir.path() + "b.png --seed 3").exitCode, 0);
    ASSERT_EQ(tool("render " + stones + " -o " + dir.path() + "c.png --seed 3").exitCode, 0);
    const std::string a = TempDir::read(dir.path() + "a.png");
    // 3 x 92 x 0.6 is 165.6, and 20 on either side makes 205.6, which the picture takes up to 206
    // whole pixels.
    EXPECT_EQ(pictureSize(a), (std::pair{206, 206}));  // 3 cells of 92 units at 0.6, 20 around
    EXPECT_EQ(a, TempDir::read(dir.path() + "b.png"));
    EXPECT_NE(a, TempDir::read(dir.path() + "c.png"));
    // A thumbnail for the master sheet: board and margin shrink together.
    ASSERT_EQ(tool("render " + plain + " -o " + dir.path() + "t.png --scale 0.5").exitCode, 0);
    // Half of the unrounded 205.6 is 102.8, so 103 pixels.
    EXPECT_EQ(pictureSize(TempDir::read(dir.path() + "t.png")), (std::pair{103, 103}));

    EXPECT_EQ(tool("render " + plain).exitCode, 2);
    // The scale of 0.5 passed above; zero, more than one and a word are refused as bad use.
    for (const char* scale : {"0", "1.5", "half", ""}) {
        EXPECT_EQ(tool("render " + plain + " -o " + dir.path() + "d.png --scale " + scale).exitCode,
                  2)
            << scale;
    }
    EXPECT_EQ(tool("render -o " + dir.path() + "d.png").exitCode, 2);
    EXPECT_EQ(tool("render " + dir.path() + "missing.txt -o " + dir.path() + "d.png").exitCode, 1);
}

TEST(LevelCommand, ReportsBoardsTooLargeAndTooFewColours) {
    TempDir dir;
    const std::string play = "turn_play:20\nstar_2:3\nstar_3:6\n";
    // 100000 x 100000 is ten thousand million cells, more than a 32-bit int holds, so this case
    // would catch a check that multiplies the sides or makes room for the cells before judging
    // them.
    const std::string wide = dir.put(
        "wide.txt", "// MAP-MODE\nwidth:100000\nheight:100000\n" + play + "item_1:1\nitem_2:1\n");
    // The width is exactly at the limit and the height one past it, so the limit itself counts as
    // allowed.
    const std::string tall = dir.put("tall.txt", "// MAP-MODE\nwidth:8\nheight:11\n" + play);
    const ToolRun run = tool("level " + wide + " " + tall);
    EXPECT_EQ(run.exitCode, 1);
    // A board that is too large does not end the check of its file: the wide map gets its colour
    // line as well. The tall map names no item_ key at all and gets no line about colours.
    EXPECT_EQ(run.out, wide + ": the board is 100000 x 100000, the largest is 8 x 10\n" + wide +
                           ": only 2 colours allowed (item_1, item_2); a board needs three or "
                           "more\n" +
                           tall + ": the board is 8 x 11, the largest is 8 x 10\n");
}

TEST(LevelCommand, ReportsEachMistakeOnItsOwnLine) {
    TempDir dir;
    // The starting board has a move: the 1 at the right of "3 4 1" swaps with the 2 below it and
    // completes 1 1 1 in the bottom row.
    const std::string good = dir.put(
        "good.txt",
        "// MAP-MODE\nwidth:3\nheight:3\nturn_play:20\nstar_2:3\nstar_3:6\n// MAP-QUEST\n1:10\n"
        "// MAP-BREAK\n0|1|0|\n0|0|0|\n0|0|0|\n// MAP-ITEM\n5 6 5\n3 4 1\n1 1 2\n");
    // No colour appears more than twice among the nine pieces, so no swap can line up three. The
    // other mistakes are a missing turn_play, star_3 below star_2, five quests with an unknown
    // code among them, and a MAP-BREAK one cell too wide and one line too high.
    const std::string bad = dir.put(
        "bad.txt",
        "// MAP-MODE\nwidth:3\nheight:3\nstar_2:5\nstar_3:3\n// MAP-QUEST\n1:1\n2:1\n3:1\n4:1\n"
        "9:1\n// MAP-BREAK\n0|0|0|0|\n0|0|0|\n0|0|0|\n0|0|0|\n// MAP-ITEM\n1 2 3\n4 5 6\n7 1 2\n");
    // Without a size the map gets just the two lines about width and height; its missing stars go
    // unmentioned.
    const std::string sizeless = dir.put("sizeless.txt", "// MAP-MODE\nturn_play:10\n");
    const ToolRun clean = tool("level " + good);
    EXPECT_EQ(clean.exitCode, 0) << clean.out;
    EXPECT_EQ(clean.out, "");
    const ToolRun run = tool("level " + bad + " " + sizeless);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, bad + ": \"turn_play\" is missing or 0\n" + bad +
                           ": line 13: MAP-BREAK row has 4 cells, the board is 3 wide\n" + bad +
                           ": MAP-BREAK has 4 lines, the board is 3 high\n" + bad +
                           ": quest code 9 is not a quest\n" + bad +
                           ": 5 quests; only the first four are played\n" + bad +
                           ": \"star_3\" (3) is lower than \"star_2\" (5)\n" + bad +
                           ": the laid-out starting board has no possible move\n" + sizeless +
                           ": no \"width\"\n" + sizeless + ": no \"height\"\n");
}

TEST(LevelCommand, ReportsQuestsTheMapCanNeverLetAPlayerFinish) {
    TempDir dir;
    const std::string head =
        "// MAP-MODE\nwidth:5\nheight:5\nturn_play:20\nstar_2:3\nstar_3:6\nitem_4:1\n";
    // One cover, one double ice and one lock, but the lock's cell is a hole.
    const std::string grids =
        "// MAP-DROP\n0|0|1|\n0|0|0|\n0|0|0|\n"
        "// MAP-BREAK\n1|0|5|\n0|4|0|\n0|0|0|\n";
    // Each quest asks for no more than the map offers, and the 3 x 3 grids on a 5 x 5 board are
    // accepted: a short grid is no mistake, unlike one that is too large.
    const std::string fair =
        dir.put("fair.txt", head +
                                "item_1:1\nitem_2:1\nitem_3:1\ndrop_enable:1\n// MAP-QUEST\n2:9\n"
                                "21:1\n31:1\n32:1\n" +
                                grids);
    const std::string unfair =
        dir.put("unfair.txt", head +
                                  "item_1:1\nitem_2:1\nitem_3:1\n// MAP-QUEST\n5:9\n21:1\n31:2\n"
                                  "33:1\n" +
                                  grids);
    EXPECT_EQ(tool("level " + fair).out, "");
    const ToolRun run = tool("level " + unfair);
    EXPECT_EQ(run.exitCode, 1);
    // The lock is written in the third cell of the first MAP-BREAK row, where MAP-DROP has its 1,
    // so the count of locks is 0 and not 1.
    EXPECT_EQ(run.out, unfair +
                           ": quest 5:9 asks for colour 5, which the map never fills "
                           "(\"item_5\" is 0)\n" +
                           unfair +
                           ": quest 21:1 asks for scients, but \"drop_enable\" is "
                           "missing or 0\n" +
                           unfair + ": quest 31:2 asks for 2 covers, the map has 1\n" + unfair +
                           ": quest 33:1 asks for 1 locks, the map has 0\n");
}

TEST(PlaytestCommand, TheBotPlaysEachMapTheSameForASeed) {
    TempDir dir;
    const std::string easy = dir.put("easy.txt",
                                     "// MAP-MODE\nwidth:6\nheight:6\nturn_play:20\nstar_2:4\n"
                                     "star_3:8\nitem_1:1\nitem_2:1\nitem_3:1\nitem_4:1\n"
                                     "// MAP-QUEST\n1:6\n");
    // Out of reach on purpose: 60 pieces of one colour in 3 turns means 20 a turn on a board of 36
    // cells, so every game is lost whatever the seed.
    const std::string hard = dir.put("hard.txt",
                                     "// MAP-MODE\nwidth:6\nheight:6\nturn_play:3\nstar_2:1\n"
                                     "star_3:2\n// MAP-QUEST\n2:60\n");
    const std::string maps = easy + " " + hard;
    const ToolRun first = tool("playtest " + maps + " --games 4 --seed 7");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(tool("playtest " + maps + " --games 4 --seed 7").out, first.out);
    // The output has one line for each map in the order given, so the first newline parts the easy
    // map from the hard one.
    const std::size_t newline = first.out.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const std::string easyLine = first.out.substr(0, newline);
    const std::string hardLine = first.out.substr(newline + 1);
    EXPECT_NE(easyLine.find("\"games\":4,\"moves\":20,\"win_rate\":1.000"), std::string::npos)
        << easyLine;
    // Lost games count as zero moves left and zero stars in the averages.
    EXPECT_NE(hardLine.find("\"win_rate\":0.000,\"moves_left\":0.00,\"stars\":0.00"),
              std::string::npos)
        << hardLine;
}

// A bar of stones across a board shades the cells under its middle: once cleared they stay
// empty, and the bot's empty share sees them.
TEST(PlaytestCommand, EachPlayerNamesItsSeedsAndCountsTheEmptyCells) {
    TempDir dir;
    const std::string head = "// MAP-MODE\nwidth:6\nheight:6\nturn_play:12\nstar_2:2\nstar_3:4\n";
    const std::string open = dir.put("open.txt", head + "// MAP-QUEST\n3:30\n");
    // The stones fill columns 1 to 4 of the third row. Pieces slide in from diagonally above, so
    // the cells under columns 1 and 4 are fed from the open sides, but those under columns 2 and 3
    // have only stones above them. Two of 36 cells is about 0.056, hence the bound of 0.04 below.
    const std::string shaded =
        dir.put("shaded.txt", head +
                                  "// MAP-QUEST\n3:30\n// MAP-BREAK\n0|0|0|0|0|0|\n0|0|0|0|0|0|\n"
                                  "0|2|2|2|2|0|\n0|0|0|0|0|0|\n0|0|0|0|0|0|\n0|0|0|0|0|0|\n");
    // Returns the raw text of a value up to the next comma or closing brace, with the quotes of a
    // string kept. The 3 skips the two quotes around the key and the colon. A missing key gives an
    // empty string.
    const auto field = [](const std::string& line, const std::string& key) {
        const std::size_t at = line.find("\"" + key + "\":");
        return at == std::string::npos
                   ? std::string()
                   : line.substr(at + key.size() + 3,
                                 line.find_first_of(",}", at) - at - key.size() - 3);
    };
    std::map<std::string, std::vector<std::string>> lines;
    for (const char* player : {"basic", "greedy"}) {
        const ToolRun run =
            tool("playtest " + open + " " + shaded + " --games 30 --seed 7 --player " + player);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);) {
            EXPECT_EQ(field(line, "player"), std::string("\"") + player + "\"") << line;
            // 30 games from seed 7 use one seed each, and 7 + 29 is 36.
            EXPECT_EQ(field(line, "seeds"), "\"7-36\"") << line;
            lines[player].push_back(line);
        }
        // Must stop the test on failure, because the lines are indexed below: 0 is the open map, 1
        // the shaded one, as on the command line.
        ASSERT_EQ(lines[player].size(), 2u) << run.out;
        EXPECT_EQ(field(lines[player][0], "empty_share"), "0.0000") << player;
        EXPECT_GT(std::stod(field(lines[player][1], "empty_share")), 0.04) << player;
    }
    // The flag is heard: the two players choose differently and so score differently.
    EXPECT_NE(field(lines["greedy"][0], "score"), field(lines["basic"][0], "score"));
}

// No map.txt exists here, yet the answer is 2 and not 1, so the options are judged before the map
// is opened. The last call has good options and fails on the file.
TEST(PlaytestCommand, RefusesBadUse) {
    EXPECT_EQ(tool("playtest").exitCode, 2);
    EXPECT_EQ(tool("playtest map.txt --games 0").exitCode, 2);
    EXPECT_EQ(tool("playtest map.txt --seed x").exitCode, 2);
    EXPECT_EQ(tool("playtest map.txt --player lucky").exitCode, 2);
    EXPECT_EQ(tool("playtest no-such-map.txt").exitCode, 1);
}

// The board commands find the game's configuration files as the game does: the setting, else
// the built content beside the program; where neither has them, one line says so.
TEST(BoardCommands, FindTheContentAsTheGameDoesOrSayOnceItIsMissing) {
    TempDir dir;
    const std::string layout = dir.put("layout.txt", kLayout);
    // Putting a file there makes the directory exist, so what is missing is the configuration and
    // not the folder.
    dir.put("empty/readme.txt", "no content");
    for (const char* command : {"level", "sim"}) {
        SCOPED_TRACE(command);
        // TESSARO_TOOL has to be a string literal, since it is joined to its neighbours at compile
        // time. Both streams are captured, so the exact comparison below also fails if the message
        // is printed twice.
        const auto missing = tessaro::testing::runCommand("TESSARO_ASSETS='" + dir.path() +
                                                          "empty' " TESSARO_TOOL " " + command +
                                                          " " + layout + " 2>&1");
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_EQ(missing.output, std::string(command) +
                                      ": the game's configuration files are "
                                      "not under " +
                                      dir.path() +
                                      "empty/ (no config/config.txt); set TESSARO_ASSETS to the "
                                      "built content, such as build/release/assets\n");
    }
    // Two steps up from the program and into assets: for out/bin/tool that is out/assets.
    const std::filesystem::path beside =
        std::filesystem::path(TESSARO_TOOL).parent_path().parent_path() / "assets";
    // Skipping ends the test here, but the checks for missing content above have already run.
    if (!std::filesystem::is_directory(beside)) {
        GTEST_SKIP() << "no built content beside " << TESSARO_TOOL;
    }
    // Runs from the temporary directory with the setting removed, so the content can be found
    // neither through the environment nor by chance in the working directory. The path of the tool
    // is resolved after the cd and therefore has to be absolute.
    const auto found = tessaro::testing::runCommand(
        "cd '" + dir.path() + "' && env -u TESSARO_ASSETS " TESSARO_TOOL " sim " + layout +
        " 2>&1");
    EXPECT_EQ(found.exitCode, 0) << found.output;
    EXPECT_EQ(found.output.find("cannot"), std::string::npos) << found.output;
}

// The modes without missions, played to their end on the game's own screen for the
// achievements' figures: the same seeds replay the same games, and the time game's clock counts
// the player's thinking.
TEST(ModePlaytest, PlaysEachModeToItsEndAndTheClockCountsTheThinking) {
    // Reads a whole number, stopping at a decimal point. A missing name gives -1, so the score
    // check below fails on it, while a line without "catches" counts as having none.
    const auto field = [](const std::string& line, const std::string& name) {
        const std::size_t at = line.find("\"" + name + "\":");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + name.size() + 3);
    };
    for (const char* mode : {"2", "3", "4"}) {
        SCOPED_TRACE(mode);
        const std::string command =
            std::string("playtest --mode ") + mode + " --player greedy --games 2 --seed 3";
        const ToolRun first = tool(command);
        ASSERT_EQ(first.exitCode, 0) << first.out;
        EXPECT_EQ(tool(command).out, first.out);
        const std::string line = first.out.substr(0, first.out.find('\n'));
        EXPECT_NE(line.find("\"ended\":true"), std::string::npos) << line;
        EXPECT_GT(field(line, "score"), 0) << line;
        // Holds in both directions: mode 4 must count catches, and modes 2 and 3 must not.
        EXPECT_EQ(field(line, "catches") > 0, std::string(mode) == "4") << line;
    }
    // Only the thinking time differs between the two runs. At 4 seconds a move the clock runs out
    // after fewer moves than at half a second.
    const ToolRun quick = tool("playtest --mode 3 --think 0.5 --seed 5 --games 1");
    const ToolRun slow = tool("playtest --mode 3 --think 4 --seed 5 --games 1");
    EXPECT_LT(field(slow.out, "moves"), field(quick.out, "moves")) << quick.out << slow.out;

    // Besides values out of range, a map file together with --mode is refused, since these modes
    // are played without one.
    for (const char* bad : {"--mode 1", "--mode 5", "--mode 3 --player clever",
                            "--mode 3 --think -1", "--mode 2 map.txt", "--mode 2 --games 0"}) {
        EXPECT_EQ(tool(std::string("playtest ") + bad).exitCode, 2) << bad;
    }
}
