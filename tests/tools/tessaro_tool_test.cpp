/*
 * Starts the built tool through a shell inside a fresh folder and checks its output, its exit code
 * and the files it leaves. The first tests follow one small map through pack, unpack, digest and
 * map-dump, using the game's own cipher code as the judge. The later ones feed it damaged,
 * oversized or misused input. An exit code of 0 means success, 1 an input that could not be
 * handled and 2 a wrong command line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/protection/AssetCipher.h"
#include "game/protection/AssetKey.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// The text in out is stdout alone when it comes from tool(), and stdout with stderr when it comes
// from toolSaying().
struct ToolRun {
    int exitCode;
    std::string out;
};

// Runs the real program in a folder, as a maker or the content build would.
ToolRun tool(const TempDir& dir, const std::string& arguments) {
    // Changing folder first makes relative names in the arguments, and files written without
    // --out, land in the test's folder. The arguments are not quoted, so the shell splits them
    // into words.
    const auto run = tessaro::testing::runCommand("cd '" + dir.path() + "' && '" TESSARO_TOOL "' " +
                                                  arguments + " 2>/dev/null");
    return {run.exitCode, run.output};
}

// The same, with what the program says on stderr after what it prints.
ToolRun toolSaying(const TempDir& dir, const std::string& arguments) {
    const auto run = tessaro::testing::runCommand("cd '" + dir.path() + "' && '" TESSARO_TOOL "' " +
                                                  arguments + " 2>&1");
    return {run.exitCode, run.output};
}

// Two by two cells, one 3:5 quest and a "turn play" setting whose name has a space; the rows end
// in a separator that must not count as a further cell.
const char* const kMap =
    "//MAP-MODE\nwidth:2\nheight:2\nturn play:9\n//MAP-QUEST\n3:5\n//MAP-DROP\n1|0|\n0|1|\n";

TEST(TessaroTool, PackedAssetsDecipherInTheGameAndUnpackBack) {
    TempDir dir;
    dir.put("map/map1.txt", kMap);
    ASSERT_EQ(tool(dir, "pack map/map1.txt --out out/map").out, "out/map/map1.txt.pack\n");
    const std::string packed = TempDir::read(dir.path() + "out/map/map1.txt.pack");
    // Deciphering with the game's code instead of the tool's unpack shows that the two agree on
    // format and key; a round trip through the tool alone would not.
    const auto plain = AssetCipher::decipher(packed, protection::assetKey());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(std::string(plain->begin(), plain->end()), kMap);

    // Without --out the result goes beside the pack, under its name less the .pack ending.
    const ToolRun unpacked = tool(dir, "unpack out/map/map1.txt.pack");
    EXPECT_EQ(unpacked.exitCode, 0);
    EXPECT_EQ(TempDir::read(dir.path() + "out/map/map1.txt"), kMap);
}

TEST(TessaroTool, DigestNamesTheAssetAsWritten) {
    TempDir dir;
    dir.put("map/map1.txt", kMap);
    // The digest is taken over the path as typed, folder included, so running the tool on the same
    // file under another spelling would name another asset.
    const std::string digest = AssetCipher::md5Filename("map/map1.txt");
    EXPECT_EQ(tool(dir, "digest map/map1.txt").out, digest + "\n");
    const ToolRun packed = tool(dir, "pack map/map1.txt --digest --out root");
    EXPECT_EQ(packed.exitCode, 0);
    EXPECT_EQ(packed.out, "root/" + digest + ".pack\n");
}

TEST(TessaroTool, MapDumpPrintsWhatTheGameReads) {
    TempDir dir;
    dir.put("map/map1.txt", kMap);
    // Each drop entry is two indexes followed by the cell's value. The settings come out sorted by
    // name, and "turn play" has lost its space.
    const std::string expected =
        "{\"drop\":[[0,0,0],[0,1,1],[1,0,1],[1,1,0]],\"break\":[],\"lock\":[],"
        "\"settings\":{\"height\":2,\"turnplay\":9,\"width\":2},\"quests\":{\"3\":5}}\n";
    EXPECT_EQ(tool(dir, "map-dump map/map1.txt").out, expected);
    // Shipped only enciphered, the same name still reads the same.
    tool(dir, "pack map/map1.txt");
    // Only map1.txt.pack, written beside the map by the line above, is left now, so the tool has
    // to fall back to it when given the plain name.
    std::remove((dir.path() + "map/map1.txt").c_str());
    EXPECT_EQ(tool(dir, "map-dump map/map1.txt").out, expected);
}

TEST(TessaroTool, MapDumpFailsOnAPackThatDoesNotDecipherAndEscapesStrayBytes) {
    TempDir dir;
    dir.put("broken.txt.pack", "not enciphered");
    const ToolRun broken = toolSaying(dir, "map-dump broken.txt.pack");
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out, "map-dump: broken.txt.pack does not decipher under this key\n");

    // A key in Latin-1 (a stray 0xe9) beside one in UTF-8: the output stays valid JSON.
    dir.put("keys.txt", "//MAP-MODE\nwidth:2\ncaf\xe9:1\nna\xc3\xafve:2\n");
    EXPECT_EQ(tool(dir, "map-dump keys.txt").out,
              "{\"drop\":[],\"break\":[],\"lock\":[],\"settings\":{\"caf\\u00e9\":1,"
              "\"na\xc3\xafve\":2,\"width\":2},\"quests\":{}}\n");
}

// Inputs far beyond what the game ships are refused with one line, before anything reads them
// whole: endless ones (a device) and maps over a mebibyte.
TEST(TessaroTool, RefusesInputsOverTheirLimit) {
    TempDir dir;
    // The two header lines take 11 + 8 = 19 bytes, which with 1100000 spaces gives the 1100019 in
    // the message, above the 1048576 of a mebibyte.
    dir.put("big.txt", std::string("//MAP-MODE\nwidth:8\n") + std::string(1100000, ' '));
    const std::string tooBig = " holds 1100019 bytes, more than the 1 MiB a map may hold\n";
    // A device has no length to ask for beforehand, so its message gives only the limit, while the
    // map messages give the exact size. The level and sim commands report the full path, map-dump
    // the name as typed.
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"pack /dev/zero", "pack: /dev/zero holds more than the 64 MiB an asset may hold\n"},
        {"unpack /dev/zero --out zero.txt",
         "unpack: /dev/zero holds more than the 64 MiB an asset may hold\n"},
        {"map-dump big.txt", "map-dump: big.txt" + tooBig},
        {"level big.txt", "level: " + dir.path() + "big.txt" + tooBig},
        {"sim big.txt", "sim: " + dir.path() + "big.txt" + tooBig},
    };
    for (const auto& c : cases) {
        const ToolRun run = toolSaying(dir, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_EQ(run.out, c.says) << c.arguments;
    }
}

TEST(TessaroTool, ExitCodesTellBadUseFromFindings) {
    TempDir dir;
    dir.put("plain.txt", "not enciphered");
    dir.put("plain.txt.pack", "not enciphered either");
    dir.put("empty.txt", "");
    // "unpack plain.txt" is wrong use because the name lacks .pack, though the file exists;
    // "unpack plain.txt.pack" gets past that and fails on the content. The successful pack has to
    // stay last: it overwrites plain.txt.pack, which the unpack row needs undecipherable.
    const struct {
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"", 2},
        {"frobnicate", 2},
        {"pack", 2},
        {"pack a b", 2},
        {"pack plain.txt --out", 2},
        {"pack plain.txt --shiny", 2},
        {"unpack plain.txt", 2},
        {"digest", 2},
        {"map-dump", 2},
        {"pack missing.txt", 1},
        {"pack empty.txt", 1},
        {"unpack missing.pack", 1},
        {"unpack plain.txt.pack", 1},
        {"map-dump missing.txt", 1},
        {"pack plain.txt", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool(dir, c.arguments).exitCode, c.exitCode) << c.arguments;
    }
}

}  // namespace
