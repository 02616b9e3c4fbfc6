#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/libs/WFile.h"
#include "game/libs/WXmlReader.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherFileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using Table = WXmlReader::Table;

TEST(WXmlReader, ParsesPairsAfterThePreamble) {
    const struct {
        std::string text;
        Table table;
    } cases[] = {
        // The line break after a value is layout; the key b starts after it.
        {"x|a|1|\r\nb|2|", {{"", ""}, {" ", ""}, {"a", "1"}, {"b", "2"}}},
        // A line break right after a key's bar belongs to the value.
        {"|a|\n1|", {{"", ""}, {" ", ""}, {"a", "\n1"}}},
        // A later pair replaces an earlier one; an unfinished pair is kept at the end.
        {"|a|1|a|2|c|", {{"", ""}, {" ", ""}, {"a", "2"}, {"c", ""}}},
        {"|a|1|b", {{"", ""}, {" ", ""}, {"a", "1"}, {"b", ""}}},
        {"no bar at all", {{"", ""}, {" ", ""}}},
        {"", {{"", ""}, {" ", ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WXmlReader::parseTable(c.text), c.table) << c.text;
    }
}

// Files under a temporary asset root, read through the cipher file access the game installs.
class TextFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AssetCipher::setKeyResources("plume.k4r");
        auto files = std::make_unique<protection::CipherFileUtils>();
        files->setDefaultResourceRootPath(_assets.path());
        files->setWritablePath(_data.path());
        engine::FileUtils::setInstance(std::move(files));
    }
    void TearDown() override { engine::FileUtils::setInstance(nullptr); }

    TempDir _assets;
    TempDir _data;
};

TEST_F(TextFilesTest, TableFileIsCutAtItsFirstNulAndMissingKeysReadEmpty) {
    const engine::Data packed = AssetCipher::encipher(std::string("|a|1|\0b|2|", 10), "plume.k4r");
    _assets.put("strings.data.pack", std::string(packed.begin(), packed.end()));
    auto* reader = WXmlReader::getInstance();
    reader->preload("strings.data");
    EXPECT_EQ(reader->getNodeTextByTagName("a"), "1");
    EXPECT_EQ(reader->getNodeTextByTagName("b"), "");
    reader->preload("missing.data");
    EXPECT_EQ(reader->getNodeTextByTagName("a"), "");
}

TEST_F(TextFilesTest, ContentFileKeepsItsFullLengthAndEmptyWritesNothing) {
    const std::string path = _data.path() + "data.txt";
    EXPECT_FALSE(WFile::setContentFile(path, ""));
    EXPECT_EQ(WFile::getContentFile(path), "");
    ASSERT_TRUE(WFile::setContentFile(path, std::string("bg/a.png|\0|", 11)));
    EXPECT_EQ(WFile::getContentFile(path), std::string("bg/a.png|\0|", 11));
    EXPECT_FALSE(WFile::setContentFile(path, ""));
    EXPECT_EQ(WFile::getContentFile(path).size(), 11u);
}

}  // namespace
