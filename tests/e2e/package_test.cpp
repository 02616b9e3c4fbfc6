// The Debian package as a player gets it: built from this build, unpacked into a folder of its
// own (no system install), and played from there headless. The program must find its content
// from where it lies and keep its saves in the player's XDG data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using tessaro::testing::runCommand;
namespace fs = std::filesystem;

std::string inQuotes(const std::string& text) {
    return "'" + text + "'";
}

TEST(PackageTest, UnpackedItPlaysAGameFromWhereItLies) {
    TempDir work;
    const auto pack = runCommand("cpack -G DEB --config " + inQuotes(CPACK_CONFIG) + " -B " +
                                 inQuotes(work.path() + "out") + " 2>&1");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    std::string deb;
    for (const auto& entry : fs::directory_iterator(work.path() + "out")) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path().string();
        }
    }
    ASSERT_FALSE(deb.empty()) << pack.output;

    // The libraries the program links, and those it opens only once it needs them.
    const auto depends = runCommand("dpkg-deb -f " + inQuotes(deb) + " Depends");
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                                "libsqlite3-0", "libsdl2-mixer-2.0-0", "libcurl4"}) {
        EXPECT_NE(depends.output.find(library), std::string::npos) << depends.output;
    }

    const std::string root = work.path() + "root";
    ASSERT_EQ(runCommand("dpkg-deb -x " + inQuotes(deb) + " " + inQuotes(root)).exitCode, 0);
    for (const char* file :
         {"usr/games/kelm-tessaro", "usr/share/applications/kelm-tessaro.desktop",
          "usr/share/icons/hicolor/scalable/apps/kelm-tessaro.svg",
          "usr/share/metainfo/kelm.tessaro.KelmTessaro.metainfo.xml",
          "usr/share/games/kelm-tessaro/Resources_origin/config"}) {
        EXPECT_TRUE(fs::exists(root + "/" + file)) << file;
    }

    const std::string script = work.put("game.txt",
                                        "expect-scene 1\n"
                                        "press button/btn_play.png\n"
                                        "expect-scene 2\n"
                                        "press item/btn_classic.png\n"
                                        "expect-scene 4\n"
                                        "wait 2\n"
                                        "autoplay 6\n"
                                        "state\n"
                                        "quit\n");
    const auto play = runCommand(
        "env -u TESSARO_ASSETS -u TESSARO_DATA_DIR XDG_DATA_HOME=" + inQuotes(work.path() + "xdg") +
        " " + inQuotes(root + "/usr/games/kelm-tessaro") +
        " --headless --fixed-step --seed 7 --script " + inQuotes(script) + " 2>&1");
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_NE(play.output.find("\"scene\":4"), std::string::npos) << play.output;
    EXPECT_EQ(play.output.find("\"score\":0,"), std::string::npos) << play.output;
    EXPECT_TRUE(fs::exists(work.path() + "xdg/KelmTessaro/KelmTessaro/UserDefault.sqlite"));
}

}  // namespace
