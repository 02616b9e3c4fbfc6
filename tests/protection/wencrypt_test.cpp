/*
 * Exercises the XXTEA cipher from bare words up to whole files, along with the byte shifting and
 * string copying beside it. The word cipher sits lowest; the hex encoder packs bytes into words
 * for it, and the text and file helpers are checked by round trips. Failing calls are checked as
 * closely as working ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/protection/WEncrypt.h"
#include "tests/support/TempDir.h"

namespace {

using namespace WEncrypt;

// The ciphertext written out in the encode test holds for this key alone.
const XxteaKey kKey = {1, 2, 3, 4};

TEST(WEncryptXxtea, BteaRunsOnlyForTwoOrMoreWords) {
    std::uint32_t words[3] = {7, 8, 9};
    for (int n : {-1, 0, 1}) {
        EXPECT_EQ(XXTEA::btea(words, n, kKey), 1);
    }
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(XXTEA::btea(words, 3, kKey), 0);
    EXPECT_NE(words[0], 7u);
    // The sign of the count picks the direction: 3 enciphers three words, -3 deciphers them in
    // place.
    EXPECT_EQ(XXTEA::btea(words, -3, kKey), 0);
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(words[2], 9u);
}

TEST(WEncryptXxtea, BufferLengths) {
    // Encoding rounds up to 4-byte words, writes two digits a byte and adds a terminator: 5 bytes
    // fill 8, so 16 + 1 = 17, while 9 bytes fill 12, so 25. Decoding 16 digits takes 8 + 1 = 9.
    EXPECT_EQ(XXTEA::XXTEAGetBufferLength(5, true), 17);
    EXPECT_EQ(XXTEA::XXTEAGetBufferLength(8, true), 17);
    EXPECT_EQ(XXTEA::XXTEAGetBufferLength(9, true), 25);
    EXPECT_EQ(XXTEA::XXTEAGetBufferLength(16, false), 9);
}

TEST(WEncryptXxtea, EncodeNeedsFiveBytesAndGivesWholeWordsInHex) {
    std::string out = "untouched";
    EXPECT_FALSE(XXTEA::XXTEAEncode(out, "abcd", kKey));
    EXPECT_EQ(out, "untouched");
    ASSERT_TRUE(XXTEA::XXTEAEncode(out, "abcde", kKey));
    EXPECT_EQ(out, "8C0E20D7BAFDB9B8");

    std::string back = "untouched";
    EXPECT_FALSE(XXTEA::XXTEADecode(back, "8C0E20D7", kKey));
    EXPECT_EQ(back, "untouched");
    ASSERT_TRUE(XXTEA::XXTEADecode(back, out, kKey));
    // The padding zeros come back too, because the hex keeps no record of the original length.
    EXPECT_EQ(back, std::string("abcde\0\0\0", 8));
    // Twelve digits make only one whole word: nothing to decipher.
    EXPECT_FALSE(XXTEA::XXTEADecode(back, "8C0E20D7BAFD", kKey));
}

TEST(WEncryptData, TextCipherRoundTripsAndRefusesShortTexts) {
    EXPECT_EQ(Data::xxTeaDecryption(Data::xxTeaEncryption("level 12 cleared", kKey), kKey),
              "level 12 cleared");
    EXPECT_EQ(Data::xxTeaDecryption(Data::xxTeaEncryption("abcd", kKey), kKey), "abcd");
    EXPECT_EQ(Data::xxTeaEncryption("abc", kKey), "");
    EXPECT_EQ(Data::xxTeaDecryption("8C0E20D7", kKey), "");
}

TEST(WEncryptData, MoveBitsWrapsAroundTheByte) {
    // Shifts are taken modulo 256: 250 + 10 = 260 gives 4, and 4 - 10 = -6 gives 250.
    EXPECT_EQ(Data::moveBits(std::uint8_t{250}, 10), 4);
    EXPECT_EQ(Data::moveBits(std::uint8_t{4}, -10), 250);
    EXPECT_EQ(Data::moveBits(Data::moveBits(std::string_view("\x01\xff", 2), 300), -300),
              std::string("\x01\xff", 2));
}

TEST(WEncryptFile, FileToolsRoundTripAndLeaveNothingForAMissingInput) {
    TempDir dir;
    const std::string source = dir.put("in.txt", "//MAP-MODE\nwidth:8\n");
    ASSERT_TRUE(File::xxTeaEncryptionFileData(source, dir.path() + "x.hex", kKey, 3));
    ASSERT_TRUE(
        File::xxTeaDecryptionFileData(dir.path() + "x.hex", dir.path() + "back.txt", kKey, 3));
    EXPECT_EQ(readfileByLine(dir.path() + "back.txt"), "//MAP-MODE\nwidth:8\n");

    const std::string picture = dir.put("p.png", std::string("\x89PNG\xfe", 5));
    ASSERT_TRUE(Image::moveBitImage(picture, dir.path() + "p.bin", 2));
    // Every byte moves up by 2, and 0xfe wraps to 0. The explicit length keeps that final zero in
    // the expected string.
    EXPECT_EQ(readfileByBinary(dir.path() + "p.bin"), std::string("\x8bRPI\x00", 5));

    EXPECT_FALSE(Image::moveBitImage(dir.path() + "missing", dir.path() + "out", 1));
    EXPECT_FALSE(
        File::xxTeaEncryptionFileData(dir.path() + "missing", dir.path() + "out", kKey, 1));
    EXPECT_EQ(readfileByBinary(dir.path() + "out"), "");
}

TEST(WEncryptConvert, CopyIsTerminated) {
    const auto copy = Convert::stdStringToChar("abc");
    EXPECT_STREQ(copy.get(), "abc");
}

}  // namespace
