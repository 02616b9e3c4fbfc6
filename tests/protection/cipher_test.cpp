/*
 * Checks the asset cipher from the bottom up: the XXTEA block step on 32-bit words, then the
 * framing that turns a text into words plus a length word, then the key and file-name helpers.
 * Deciphering returns an optional, and the length word is what tells a readable text from a wrong
 * key or damaged bytes. Fixed vectors pin the format, because files already enciphered must stay
 * readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/protection/AssetCipher.h"
#include "game/protection/AssetKey.h"
#include "game/protection/WEncrypt.h"
#include "game/protection/XxteaBlock.h"

namespace {

std::string hex(const engine::Data& bytes) {
    return WEncrypt::XXTEA::StringToHex(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string text(const engine::Data& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(XxteaBlock, MatchesThePublishedZeroVector) {
    std::uint32_t words[2] = {0, 0};
    protection::xxteaEncipher(words, 2, protection::XxteaKey{});
    EXPECT_EQ(words[0], 0x053704abu);
    EXPECT_EQ(words[1], 0x575d8c80u);
    protection::xxteaDecipher(words, 2, protection::XxteaKey{});
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);
}

TEST(AssetCipher, FramingMatchesFixedVectors) {
    // Words of the bytes, then one word holding the length, enciphered under "plume.k4r" and
    // seven zero bytes.
    EXPECT_EQ(hex(AssetCipher::encipher("hello", "plume.k4r")), "31023E799D7741CF627210BB");
    EXPECT_EQ(hex(AssetCipher::encipher("Kelm Tessaro", "plume.k4r")),
              "DC7E2E65B1D7B633F1DAB5588B354676");
    EXPECT_EQ(text(AssetCipher::decipher(WEncrypt::XXTEA::HexToString("31023E799D7741CF627210BB"),
                                         "plume.k4r")
                       .value()),
              "hello");
}

TEST(AssetCipher, KeyIsCutOrPaddedToSixteenBytes) {
    const std::string plain = "a map of holes";
    // The first key has nine bytes and the second has the same nine and four zeros; padding brings
    // both to the same sixteen. The twenty-byte key below loses its "TAIL".
    EXPECT_EQ(AssetCipher::encipher(plain, "plume.k4r"),
              AssetCipher::encipher(plain, std::string("plume.k4r\0\0\0\0", 13)));
    EXPECT_EQ(AssetCipher::encipher(plain, "0123456789abcdefTAIL"),
              AssetCipher::encipher(plain, "0123456789abcdef"));
    // The sixteenth byte still counts: changing just that one changes the result.
    EXPECT_NE(AssetCipher::encipher(plain, "0123456789abcdeX"),
              AssetCipher::encipher(plain, "0123456789abcdef"));
}

// Three words enciphered with a chosen length word: only M - 7 <= L <= M - 4 is a valid text.
TEST(AssetCipher, LengthWordMustFitThePadding) {
    const auto key = protection::xxteaKeyFromText("plume.k4r");
    const struct {
        std::uint32_t length;
        bool valid;
    } cases[] = {{4, false}, {5, true}, {8, true}, {9, false}, {0xffffffffu, false}};
    // Here M is 12, so lengths 5 to 8 pass. A text of 4 bytes would have needed one word before
    // the length, not two, and one of 9 would have needed three.
    for (const auto& c : cases) {
        // On a little-endian machine the first two words lie in memory as "abcd" and "efgh", so
        // length 5 must give "abcde".
        std::vector<std::uint32_t> words = {0x64636261, 0x68676665, c.length};
        protection::xxteaEncipher(words.data(), words.size(), key);
        const std::string bytes(reinterpret_cast<const char*>(words.data()), 12);
        const auto plain = AssetCipher::decipher(bytes, "plume.k4r");
        EXPECT_EQ(plain.has_value(), c.valid) << "length " << c.length;
        if (plain) {
            EXPECT_EQ(text(*plain), std::string("abcdefgh").substr(0, c.length));
        }
    }
}

TEST(AssetCipher, RefusesShortDamagedAndForeignTexts) {
    const engine::Data packed = AssetCipher::encipher("level data", "plume.k4r");
    std::string damaged(packed.begin(), packed.end());
    // One flipped bit is enough: the block step mixes all words with each other, so the damage
    // also reaches the length word, which then no longer fits.
    damaged[3] = static_cast<char>(damaged[3] ^ 0x40);
    EXPECT_FALSE(AssetCipher::decipher("", "plume.k4r"));
    // One word cannot hold both a text word and the length word.
    EXPECT_FALSE(AssetCipher::decipher("abcd", "plume.k4r"));
    EXPECT_FALSE(AssetCipher::decipher(damaged, "plume.k4r"));
    EXPECT_FALSE(AssetCipher::decipher(text(packed), "other.key"));
    // A plain map text of 19 bytes is not a whole number of words.
    EXPECT_FALSE(AssetCipher::decipher("//MAP-MODE\nwidth:8\n", "plume.k4r"));
}

TEST(AssetCipher, RoundTripsEveryLengthAroundAWord) {
    const std::string source = std::string("\0\x01\xff", 3) + "Kelm Tessaro";
    for (std::size_t length = 1; length <= source.size(); ++length) {
        const std::string plain = source.substr(0, length);
        const engine::Data packed = AssetCipher::encipher(plain, "k");
        // The text is rounded up to whole words and one word is added: 4 bytes give 8, and 5 bytes
        // give 12. The source starts with a zero byte, so the shortest text is a lone zero that
        // must not be taken for padding.
        EXPECT_EQ(packed.size(), 4 * ((length + 3) / 4 + 1));
        EXPECT_EQ(text(AssetCipher::decipher(text(packed), "k").value()), plain);
    }
}

TEST(AssetCipher, ExtensionIsTheTextAfterTheLastPoint) {
    EXPECT_EQ(AssetCipher::getExtenstion("map/map1.txt.pack"), "pack");
    EXPECT_EQ(AssetCipher::getExtenstion("music/theme"), "");
    EXPECT_EQ(AssetCipher::getExtenstion("strings."), "");
}

TEST(AssetKey, ComesFromTheSettingAndLivesOn) {
    const char* key = protection::assetKey();
    // Given two char pointers, EXPECT_EQ compares addresses, so this checks that both calls return
    // the same buffer and not just equal texts.
    EXPECT_EQ(key, protection::assetKey());
    // A variable that is set but empty counts as not set.
    const char* fromEnvironment = std::getenv("TESSARO_ASSET_KEY");
    EXPECT_STREQ(key, fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                             : "plume.k4r");
}

}  // namespace
