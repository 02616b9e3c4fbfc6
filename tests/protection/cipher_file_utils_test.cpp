/*
 * Checks how an asset is found and read when it ships plain, enciphered under a .pack ending, or
 * enciphered under a digest of its name. ShippedAssets builds temporary folders and installs a
 * CipherFileUtils as the process-wide file access; cases write files through it and mostly read
 * them back by their plain names. Lookups are cached, so a file added or removed after a read
 * needs a purge: ship() does its own, while a case that deletes a file must do it by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/protection/AssetCipher.h"
#include "game/protection/CipherFileUtils.h"
#include "tests/support/TempDir.h"

namespace {

// Shared by packed() and the ShippedAssets constructor; the two must agree, or nothing enciphered
// here could be read back.
constexpr const char* kKey = "plume.k4r";

// Builds the string from an iterator range, so its length comes from the data and zero bytes
// inside the cipher text are kept.
std::string packed(const std::string& plain) {
    const engine::Data bytes = AssetCipher::encipher(plain, kKey);
    return {bytes.begin(), bytes.end()};
}

// The digest covers the whole relative name, folder included, so map/map1.txt ships directly under
// a search path and not in a map folder.
std::string digestPack(const std::string& name) {
    return AssetCipher::md5Filename(name) + ".pack";
}

// A fresh asset root with the game's two search paths and its own writable directory, read
// through the cipher file access installed as the process instance while this lives. The root
// may be a folder inside the temporary one, to install the content under a telling name.
class ShippedAssets {
  public:
    explicit ShippedAssets(std::string rootFolder = {}) : _root(std::move(rootFolder)) {
        AssetCipher::setKeyResources(kKey);
        auto files = std::make_unique<protection::CipherFileUtils>();
        files->setDefaultResourceRootPath(_root.empty() ? _assets.path()
                                                        : _assets.path() + "/" + _root + "/");
        files->setSearchPaths({"Resources_origin//", "Resources_en//"});
        files->setWritablePath(_data.path());
        engine::FileUtils::setInstance(std::move(files));
    }
    // Runs before the members are destroyed, so the file access is uninstalled while its temporary
    // folders still exist.
    ~ShippedAssets() { engine::FileUtils::setInstance(nullptr); }
    // A copy's destructor would also clear the process instance, leaving the other object without
    // its file access.
    ShippedAssets(const ShippedAssets&) = delete;
    ShippedAssets& operator=(const ShippedAssets&) = delete;

    engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }
    std::string ship(const std::string& relative, const std::string& content) {
        const std::string path =
            _assets.put(_root.empty() ? relative : _root + "/" + relative, content);
        // An earlier lookup of the same name may be cached, and would hide the file just written.
        files().purgeCachedEntries();
        return path;
    }
    std::string own(const std::string& relative, const std::string& content) {
        return _data.put(relative, content);
    }
    std::string read(const std::string& name) { return files().getStringFromFile(name); }

  private:
    TempDir _assets;
    TempDir _data;
    std::string _root;
};

// Holds the assets by pointer so that a case can swap in a fresh root halfway through.
class CipherFileUtilsTest : public ::testing::Test {
  protected:
    engine::FileUtils& files() { return _shipped->files(); }
    std::string ship(const std::string& relative, const std::string& content) {
        return _shipped->ship(relative, content);
    }
    std::string read(const std::string& name) { return _shipped->read(name); }

    std::unique_ptr<ShippedAssets> _shipped = std::make_unique<ShippedAssets>();
};

TEST_F(CipherFileUtilsTest, TextTableIsFoundHoweverItShips) {
    const std::string table = "|a|1|\r\nb|2|";
    const struct {
        std::string shippedAs;
        std::string content;
    } cases[] = {
        {"Resources_origin/strings.data", table},
        {"Resources_origin/strings.data.pack", packed(table)},
        {"Resources_en/" + digestPack("strings.data"), packed(table)},
    };
    for (const auto& c : cases) {
        // The old object must go first. Assigning directly would build and install the new one,
        // and then the old one's destructor would clear the instance just installed.
        _shipped.reset();
        _shipped = std::make_unique<ShippedAssets>();
        ship(c.shippedAs, c.content);
        EXPECT_EQ(read("strings.data"), table) << c.shippedAs;
        EXPECT_TRUE(files().isFileExist("strings.data")) << c.shippedAs;
    }
}

TEST_F(CipherFileUtilsTest, PlainNameThenPackThenDigest) {
    const std::string plain = ship("Resources_origin/map/map1.txt", "plain");
    const std::string pack = ship("Resources_en/map/map1.txt.pack", packed("pack"));
    // Lies in the same folder as the .pack file, so between those two only the form of the name
    // decides.
    ship("Resources_en/" + digestPack("map/map1.txt"), packed("digest"));
    EXPECT_EQ(read("map/map1.txt"), "plain");
    // Deleted behind the file access's back; without the purge that follows, the cached path could
    // still name the removed file.
    std::remove(plain.c_str());
    files().purgeCachedEntries();
    EXPECT_EQ(read("map/map1.txt"), "pack");
    std::remove(pack.c_str());
    files().purgeCachedEntries();
    EXPECT_EQ(read("map/map1.txt"), "digest");
}

TEST_F(CipherFileUtilsTest, PackNameThatIsMissingIsNotRetried) {
    // Both files would be found if the lookup treated a name already ending in .pack like a plain
    // one; an empty path shows that neither is tried.
    ship("Resources_origin/strings.data.pack.pack", packed("second ending"));
    ship("Resources_origin/" + digestPack("strings.data.pack"), packed("digest of it"));
    EXPECT_EQ(files().fullPathForFilename("strings.data.pack"), "");
    EXPECT_FALSE(files().isFileExist("strings.data.pack"));
}

TEST_F(CipherFileUtilsTest, SoundsFontsAndOwnFilesAreNeverDeciphered) {
    // Real cipher text, so any attempt to decipher it would change the bytes and break the
    // comparisons below.
    const std::string sound = packed("not a cipher text really");
    ship("Resources_origin/sound/click.mp3.pack", sound);
    ship("Resources_origin/font/face.ttf.pack", sound);
    // Ends in .pack but lies in the writable directory, and is read by its full path: there the
    // ending alone does not cause deciphering.
    const std::string own = _shipped->own("img_download_1.pack", sound);
    EXPECT_EQ(read("sound/click.mp3"), sound);
    EXPECT_EQ(read("font/face.ttf"), sound);
    EXPECT_EQ(read(own), sound);
    // Music streams from a file only where the read gives the file's bytes as they lie.
    ship("Resources_origin/strings.data.pack", packed("|a|1|"));
    EXPECT_EQ(files().pathReadAsStored("sound/click.mp3"),
              files().fullPathForFilename("sound/click.mp3"));
    // An asset that is found but deciphered gives the same empty path as a missing one, so callers
    // can't tell the two apart by this result.
    EXPECT_EQ(files().pathReadAsStored("strings.data"), "") << "deciphered when read";
    EXPECT_EQ(files().pathReadAsStored("sound/missing.mp3"), "");
}

TEST_F(CipherFileUtilsTest, FoldersNamedLikeEndingsChangeNothing) {
    const std::string sound = packed("a sound that only looks enciphered");
    // The endings must be matched at the end of the file name, not anywhere in the path. Otherwise
    // a root called tunes.mp3 would make strings.data pass for a sound and come back enciphered,
    // and games.pack would get the plain map deciphered.
    for (const char* folder : {"games.pack", "tunes.mp3", "faces.ttf"}) {
        _shipped.reset();
        _shipped = std::make_unique<ShippedAssets>(folder);
        ship("Resources_origin/map/map1.txt", "plain");
        ship("Resources_origin/strings.data.pack", packed("|a|1|"));
        ship("Resources_en/" + digestPack("config/config.txt"), packed("//MAP-MODE"));
        ship("Resources_origin/sound/click.mp3.pack", sound);
        EXPECT_EQ(read("map/map1.txt"), "plain") << folder;
        EXPECT_EQ(read("strings.data"), "|a|1|") << folder;
        EXPECT_EQ(read("config/config.txt"), "//MAP-MODE") << folder;
        EXPECT_EQ(read("sound/click.mp3"), sound) << folder;
    }
}

TEST_F(CipherFileUtilsTest, UndecipherableOrEmptyAssetFallsBackToTheDigestName) {
    // Text that does not decipher reads as empty; the raw content is not handed out instead.
    ship("Resources_origin/strings.data.pack", "|plain text under a pack name|");
    ship("Resources_origin/config/config.txt", "");
    EXPECT_EQ(read("strings.data"), "");
    EXPECT_EQ(read("config/config.txt"), "");

    // The unusable files stay in place, so the digest name is reached although an earlier form
    // exists.
    ship("Resources_en/" + digestPack("strings.data"), packed("|a|1|"));
    ship("Resources_en/" + digestPack("config/config.txt"), packed("//MAP-MODE"));
    EXPECT_EQ(read("strings.data"), "|a|1|");
    EXPECT_EQ(read("config/config.txt"), "//MAP-MODE");
}

TEST_F(CipherFileUtilsTest, CipherReadsKeepEmbeddedNulsAndCanReadAsStored) {
    // The length is given because a string made from the literal alone would stop at the zero byte
    // and hold just "a".
    const std::string withNul("a\0b", 3);
    ship("Resources_origin/credit.data.pack", packed(withNul));
    std::string out;
    AssetCipher::getInstance().decrytion("credit.data", out);
    EXPECT_EQ(out, withNul);
    // Gives the bytes as they lie in the file, and replaces what the previous call left in out.
    AssetCipher::getInstance().encrytion("credit.data", out);
    EXPECT_EQ(out, packed(withNul));
    engine::Data bytes;
    AssetCipher::getInstance().decrytion("missing.data", bytes);
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
