/*
 * Checks name lookup, reading, writing and the writable folder of the file utilities against real
 * files in a temporary directory. The fixture gives its own instance an asset root and two search
 * paths; a test then puts files under that root and asks for them by short name. Lookups are
 * remembered inside the instance, so order matters: a file put straight on the disk after a lookup
 * may stay unseen until a purge, while writes and removals through the instance show at once.
 * Tests of the environment setting set the variable first and build a fresh instance after it.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "tests/support/TempDir.h"

namespace {

// Tests make their own instances instead of touching the process one.
class LocalFileUtils : public engine::FileUtils {
  public:
    using engine::FileUtils::readWholeFile;
};

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Folder names are joined to dir.path() with no separator, here and in every test, so that
        // path has to end in a slash.
        files.setDefaultResourceRootPath(dir.path() + "assets");
        // The doubled slashes must not show up in results: the expected paths below have a single
        // one, so lookup has to tidy them.
        files.setSearchPaths({"Resources_origin//", "Resources_en//"});
    }
    std::string asset(const std::string& relative) const {
        return dir.path() + "assets/" + relative;
    }

    // Declared before files so that it is destroyed after it; the folder object outlives the
    // instance that works in it.
    TempDir dir;
    LocalFileUtils files;
};

TEST_F(FileUtilsTest, SearchPathsOutrankResolutionFolders) {
    for (const char* name :
         {"Resources_origin/both.txt", "Resources_en/both.txt", "Resources_en/en_only.txt",
          "Resources_origin/hd/art.png", "Resources_origin/art.png", "Resources_en/hd/map.txt",
          "Resources_origin/map.txt", "Resources_en/map/map1.txt"}) {
        // Each file holds its own name as content, so the text read back tells which of several
        // copies was picked.
        dir.put(std::string("assets/") + name, name);
    }
    const std::string outside = dir.put("outside/extra.txt", "outside/extra.txt");
    // Within one search path hd is tried first and then the plain folder, so art.png comes from
    // Resources_origin/hd although Resources_origin/art.png exists too.
    files.setSearchResolutionsOrder({"hd", ""});
    // The true puts the folder in front of the existing paths. They stay behind it: both.txt is
    // not in outside and still resolves to Resources_origin.
    files.addSearchPath(dir.path() + "outside", true);
    EXPECT_EQ(files.getSearchPaths().front(), dir.path() + "outside");

    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.txt", asset("Resources_origin/both.txt")},
        {"en_only.txt", asset("Resources_en/en_only.txt")},
        {"art.png", asset("Resources_origin/hd/art.png")},
        {"map.txt", asset("Resources_origin/map.txt")},  // the first search path wins over hd
        {"map/map1.txt", asset("Resources_en/map/map1.txt")},
        {"extra.txt", outside},
        {"missing.txt", ""},
        {"", ""},
    };
    // Path, existence and content have to agree for every name. A miss, like the empty name, gives
    // an empty path, false and an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(files.isFileExist(c.name), !c.expected.empty());
        EXPECT_EQ(files.getStringFromFile(c.name),
                  c.expected.empty() ? "" : TempDir::read(c.expected));
    }
}

TEST_F(FileUtilsTest, CachedAnswersLastUntilPurged) {
    dir.put("assets/Resources_en/a.txt", "en");
    // This lookup makes the instance remember the Resources_en copy, which the checks after the
    // next writes rely on.
    ASSERT_EQ(files.fullPathForFilename("a.txt"), asset("Resources_en/a.txt"));
    EXPECT_EQ(files.fullPathForFilename("b.txt"), "");

    // Files that appear behind the cache's back are only seen after a purge.
    dir.put("assets/Resources_origin/a.txt", "origin");
    dir.put("assets/Resources_en/b.txt", "b");
    // Resources_origin ranks higher and now has an a.txt as well, so getting the Resources_en path
    // again proves that the remembered answer was used.
    EXPECT_EQ(files.fullPathForFilename("a.txt"), asset("Resources_en/a.txt"));
    files.purgeCachedEntries();
    EXPECT_EQ(files.fullPathForFilename("a.txt"), asset("Resources_origin/a.txt"));
    EXPECT_EQ(files.fullPathForFilename("b.txt"), asset("Resources_en/b.txt"));

    // A file written through this object is found at once, and a removed one is gone.
    EXPECT_EQ(files.fullPathForFilename("c.txt"), "");
    // c.txt was asked for and missed just before, so the write must also drop whatever was
    // remembered about that miss.
    ASSERT_TRUE(files.writeStringToFile("c", asset("Resources_en/c.txt")));
    EXPECT_EQ(files.fullPathForFilename("c.txt"), asset("Resources_en/c.txt"));
    // The removal names a full path while the lookup uses the short name, so the entry for a.txt
    // has to go too; the next lookup then falls through to the Resources_en copy.
    ASSERT_TRUE(files.removeFile(asset("Resources_origin/a.txt")));
    EXPECT_EQ(files.fullPathForFilename("a.txt"), asset("Resources_en/a.txt"));

    // Changing the search paths answers from the new paths.
    files.setSearchPaths({"Resources_origin"});
    // b.txt lies only in Resources_en, which is no longer searched; the path remembered a moment
    // ago must not come back.
    EXPECT_EQ(files.fullPathForFilename("b.txt"), "");
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre) {
    const std::string file = dir.put("elsewhere/file.bin", "abc");
    EXPECT_EQ(files.fullPathForFilename(file), file);
    EXPECT_EQ(files.getStringFromFile(file), "abc");
    // An absolute path is still checked on the disk: a missing file gives an empty string, not the
    // path handed back.
    EXPECT_EQ(files.fullPathForFilename(dir.path() + "elsewhere/none.bin"), "");
    EXPECT_EQ(files.fullPathForFilename(dir.path() + "elsewhere"), "");  // a directory

    const struct {
        const char* path;
        bool absolute;
    } cases[] = {{"/x/y", true}, {"x/y", false}, {"./x", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(files.isAbsolutePath(c.path), c.absolute) << c.path;
    }
}

TEST_F(FileUtilsTest, ReadsGiveWholeFilesOrNothing) {
    std::string bytes(200 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 7 and 256 share no factor, so every byte value, zero included, turns up once in each 256
        // bytes. Index 37, for example, gives 259 % 256 = 3. A read that stops at a zero byte or
        // drops a block cannot match.
        bytes[i] = static_cast<char>(i * 7 % 256);
    }
    dir.put("assets/Resources_en/big.bin", bytes);
    const engine::Data data = files.getDataFromFile("big.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files.getStringFromFile("big.bin"), bytes);
    dir.put("assets/Resources_en/empty.txt", "");
    // An empty file and a missing one both read as empty data; only isFileExist tells them apart.
    EXPECT_TRUE(files.isFileExist("empty.txt"));
    EXPECT_TRUE(files.getDataFromFile("empty.txt").empty());

    // Capturing starts here, and the single line expected at the end also covers the missing
    // files, which have to stay silent.
    engine::LogCapture log;
    EXPECT_TRUE(files.getDataFromFile("missing.bin").empty());
    EXPECT_TRUE(files.readWholeFile(dir.path() + "missing.bin").empty());
    EXPECT_TRUE(log.lines().empty()) << "a missing file is an expected case";
    EXPECT_TRUE(files.readWholeFile(dir.path() + "assets").empty());
    EXPECT_EQ(log.lines().size(), 1u) << "a directory is worth a line";
}

// A phone's assets are packed in its app: the root is empty and names stay relative, read
// through SDL from where it stands (the app's assets there, the working folder here).
TEST_F(FileUtilsTest, AnEmptyRootReadsRelativeNamesThroughSdl) {
    dir.put("Resources_en/map/map1.txt", "size 9 9");
    dir.put("Resources_origin/strings.data", "texts");
    // The working folder belongs to the whole process, so it is put back at the end. The checks in
    // between are EXPECTs, which do not return, so a failed one does not skip that.
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path());
    files.setDefaultResourceRootPath("");
    // The search paths were set under the old root in SetUp; after the change of root they must
    // resolve relative to the new, empty one.
    EXPECT_EQ(files.fullPathForFilename("map/map1.txt"), "Resources_en/map/map1.txt");
    EXPECT_TRUE(files.isFileExist("strings.data"));
    EXPECT_EQ(files.getStringFromFile("map/map1.txt"), "size 9 9");
    EXPECT_EQ(files.getFileSize(files.fullPathForFilename("strings.data")), 5);
    // A missing file and a folder both answer -1.
    EXPECT_EQ(files.getFileSize("Resources_en/none.txt"), -1);
    EXPECT_EQ(files.getFileSize("Resources_en"), -1);
    EXPECT_TRUE(files.getDataFromFile("none.txt").empty());
    std::filesystem::current_path(before);
}

TEST_F(FileUtilsTest, FailedWritesLeaveTheOldFileWhole) {
    const std::string target = dir.path() + "save.txt";
    // Must match the name the writer gives its temporary file, such as save.txt.tmp-4321 for
    // process 4321, or the first case would block nothing.
    const std::string temporary = target + ".tmp-" + std::to_string(getpid());
    // The first case puts a folder where the temporary file should go. The second makes the target
    // a folder with something in it, which a file cannot replace. The third has no parent folder,
    // hence no old file to check.
    const struct {
        const char* name;
        std::string writeTo;
        std::function<void()> prepare;
        std::string oldFile;  // what must still hold "old" afterwards
    } cases[] = {
        {"temporary file blocked", target,
         [&] {
             dir.put("save.txt", "old");
             std::filesystem::create_directory(temporary);
         },
         target},
        {"a folder in the way", target, [&] { dir.put("save.txt/inside", "old"); },
         target + "/inside"},
        {"folder missing", dir.path() + "no/such/save.txt", [] {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share these names: the folder the first one leaves at the temporary name would
        // otherwise block the second one for the wrong reason.
        std::filesystem::remove_all(target);
        std::filesystem::remove_all(temporary);
        c.prepare();
        engine::LogCapture log;
        EXPECT_FALSE(files.writeStringToFile("new", c.writeTo));
        EXPECT_EQ(log.count("cannot write"), 1);
        // Asks for a regular file because in the first case the blocking folder still has this
        // name.
        EXPECT_FALSE(
            std::filesystem::is_regular_file(c.writeTo + ".tmp-" + std::to_string(getpid())));
        if (!c.oldFile.empty()) {
            EXPECT_EQ(TempDir::read(c.oldFile), "old");
        }
    }
}

TEST_F(FileUtilsTest, WritesReplaceTheFileAndIgnoreLeftovers) {
    const std::string target = dir.path() + "data.txt";
    ASSERT_TRUE(files.writeStringToFile("first", target));
    // A run killed in mid-write leaves its temporary file; the real file is untouched by it.
    dir.put("data.txt.tmp-99999", "half a wri");
    EXPECT_EQ(files.getStringFromFile(target), "first");
    // A cache file takes the same way, only without waiting for the disk.
    ASSERT_TRUE(files.writeCacheFile("cached", target));
    EXPECT_EQ(files.getStringFromFile(target), "cached");

    ASSERT_TRUE(files.writeDataToFile(engine::Data{'s', 0, 'b'}, target));
    // The length is given because a string built from the bare literal would end at the zero byte.
    EXPECT_EQ(TempDir::read(target), std::string("s\0b", 3));
    ASSERT_TRUE(files.writeDataToFile({}, target));
    EXPECT_EQ(TempDir::read(target), "");
    // After all these writes only the target and the other process's leftover may remain: the
    // writer removes its own temporary files and leaves foreign ones alone. Sorting is needed
    // since the iterator promises no order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.txt", "data.txt.tmp-99999"}));

    EXPECT_TRUE(files.createDirectory(dir.path() + "a/b/c"));
    // Making a folder that already exists counts as success, with or without a closing slash.
    EXPECT_TRUE(files.createDirectory(dir.path() + "a/b/c/"));
    engine::LogCapture log;
    // The target is a regular file, so nothing can be created beneath it.
    EXPECT_FALSE(files.createDirectory(target + "/sub"));
    EXPECT_EQ(log.count("cannot create directory"), 1);
    EXPECT_TRUE(files.removeFile(target));
    EXPECT_FALSE(files.removeFile(target));
}

// Sets an environment variable for one scope and restores the earlier state afterwards, since the
// environment is shared by all tests in the process. The name is kept as a pointer, so it must
// outlive the object, as a literal does.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before setenv runs, because that call may overwrite the text getenv points
            // to.
            _old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

  private:
    const char* _name;
    // Empty when the variable was not set at all, which differs from being set to an empty string:
    // the first is unset again, the second is restored.
    std::optional<std::string> _old;
};

TEST_F(FileUtilsTest, WritableDirectoryComesFromTheEnvironment) {
    {
        EnvironmentVariable data("TESSARO_DATA_DIR", dir.path() + "profile/saves");
        LocalFileUtils fresh;
        // The folder is made along with its missing parent, and the path comes back with a closing
        // slash.
        EXPECT_EQ(fresh.getWritablePath(), dir.path() + "profile/saves/");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "profile/saves"));
        fresh.setWritablePath(dir.path() + "other");
        EXPECT_EQ(fresh.getWritablePath(), dir.path() + "other/");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "other"));
    }
    {
        // Relative settings are made absolute, since readers compare full paths against it.
        const auto cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        EnvironmentVariable data("TESSARO_DATA_DIR", "relative");
        LocalFileUtils fresh;
        EXPECT_EQ(fresh.getWritablePath(), dir.path() + "relative/");
        std::filesystem::current_path(cwd);
    }
}

// The folder is looked at once, yet a folder taken away from outside the game is made again
// once a write there has failed, so saving works again.
TEST_F(FileUtilsTest, WritableDirectoryTakenAwayIsMadeAgainAfterAFailedWrite) {
    LocalFileUtils fresh;
    fresh.setWritablePath(dir.path() + "saves");
    const std::string saves = fresh.getWritablePath();
    ASSERT_TRUE(std::filesystem::is_directory(saves));
    std::filesystem::remove_all(saves);
    // Writing does not create the folder, so this first attempt is lost; the same write succeeds
    // two lines on.
    EXPECT_FALSE(fresh.writeStringToFile("1", saves + "a.txt"));
    EXPECT_EQ(fresh.getWritablePath(), saves);
    EXPECT_TRUE(fresh.writeStringToFile("1", saves + "a.txt"));
}

// Loader threads look files up while the main thread purges; the cache must hold together.
TEST_F(FileUtilsTest, LookupsFromSeveralThreads) {
    for (int i = 0; i < 20; ++i) {
        dir.put("assets/Resources_en/f" + std::to_string(i), "x");
    }
    // Threads only count mismatches; the one check runs after they have ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < 4; ++t) {
        loaders.emplace_back([&] {
            // 2000 lookups over 20 names ask for each name 100 times per thread, so remembered and
            // freshly purged entries both get used.
            for (int n = 0; n < 2000; ++n) {
                const std::string name = "f" + std::to_string(n % 20);
                if (files.fullPathForFilename(name) != asset("Resources_en/" + name)) {
                    ++wrong;
                }
            }
        });
    }
    for (int n = 0; n < 200; ++n) {
        files.purgeCachedEntries();
    }
    // The threads hold references to locals of this test, so they must end before the count is
    // read and the locals go.
    for (auto& loader : loaders) {
        loader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
