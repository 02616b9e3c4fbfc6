/*
 * Checks that the one-shot MD5 call, the asset file-name helper and a digest built up piece by
 * piece through update and finalHex agree on the same lower-case hex.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/protection/AssetCipher.h"
#include "game/protection/WEncrypt.h"

namespace {

struct Md5Case {
    std::string input;
    std::string digest;
};

// The test suite of RFC 1321, appendix A.5.
const Md5Case kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesTheRfcSuite) {
    for (const auto& c : kRfc1321) {
        EXPECT_EQ(WEncrypt::Md5::md5(c.input), c.digest) << '"' << c.input << '"';
        EXPECT_EQ(AssetCipher::md5Filename(c.input), c.digest);
    }
}

TEST(Md5, PiecesAcrossBlockEdgesGiveTheWholeDigest) {
    const std::string text(200, 'x');
    // MD5 works in 64-byte blocks and ends with a 0x80 byte and an 8-byte length, so 55 bytes are
    // the most that still fit one final block. The cuts lie on both sides of that limit and of the
    // block edge, where buffered bytes could be lost or counted twice.
    for (std::size_t cut : {1u, 55u, 56u, 63u, 64u, 65u, 128u}) {
        WEncrypt::Md5 context;
        context.update(std::string_view(text).substr(0, cut));
        context.update(std::string_view(text).substr(cut));
        EXPECT_EQ(context.finalHex(), WEncrypt::Md5::md5(text)) << "cut at " << cut;
    }
}

TEST(Md5, AssetNamesAreHashedExactlyAsGiven) {
    const std::string name = AssetCipher::md5Filename("map/map1.txt");
    EXPECT_EQ(name, "4b26f42db5e7cde765e95d7663b3fc58");
    // Neither letter case nor folders are normalised, so a caller must pass the exact spelling.
    EXPECT_NE(name, AssetCipher::md5Filename("map/MAP1.txt"));
    EXPECT_NE(name, AssetCipher::md5Filename("map1.txt"));
}

}  // namespace
