/*
 * Checks the Huffman coder, its decoder and their file forms. A coded file starts with the 256
 * counts of the byte values, four bytes each, followed by the code bits; the decoder builds its
 * tree again from those counts, so both sides must join equal counts in the same order. The tests
 * pin that layout as well as the round trip.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/protection/Huffman.h"
#include "tests/support/TempDir.h"

namespace {

namespace Huffman = WEncrypt::Huffman;

engine::Data bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Huffman, RoundTripsFilesOfEveryShape) {
    std::string allValues;
    for (int i = 0; i < 256; ++i) {
        allValues += static_cast<char>(i);
    }
    // The empty text has no tree and "zzzzzzz" has a single leaf, so neither has a branch to take
    // a code from. The last case uses all 256 values with uneven counts.
    const std::string cases[] = {"", "zzzzzzz", "ab", "//MAP-MODE\r\nwidth:8\r\nheight:9\r\n",
                                 allValues + allValues + "skew"};
    for (const std::string& source : cases) {
        const engine::Data coded = Huffman::encode(bytes(source));
        EXPECT_EQ(Huffman::decode(coded).value(), bytes(source)) << source.size() << " bytes";
    }
}

TEST(Huffman, HeaderCountsEachValueBigEndianAndALoneValueTakesOneBit) {
    const engine::Data coded = Huffman::encode(bytes("zzz"));
    ASSERT_EQ(coded.size(), 1024u + 1);
    // The count of 'z' starts at byte 4 * 122 = 488, so its lowest byte is at 491.
    EXPECT_EQ(coded[4 * 'z' + 3], 3);
    EXPECT_EQ(coded[4 * 'z' + 2], 0);
    EXPECT_EQ(coded.back(), 0);
}

TEST(Huffman, BitsEndingOnAByteStillGetAZeroByte) {
    // Two values of one-bit codes: eight bytes fill exactly one byte of bits.
    const engine::Data coded = Huffman::encode(bytes("abababab"));
    ASSERT_EQ(coded.size(), 1024u + 2);
    // With 'a' as 0 and 'b' as 1, the bits are 01010101, which is 0x55.
    EXPECT_EQ(coded[1024], 0x55);
    EXPECT_EQ(coded[1025], 0);
    EXPECT_EQ(Huffman::decode(coded).value(), bytes("abababab"));
}

TEST(Huffman, EqualCountsJoinInQueueOrder) {
    // Ties go by the queue's slot order, so coder and decoder build one tree from the counts.
    // Control characters and blanks are listed by their octal value.
    std::ostringstream listing;
    Huffman::encode(bytes("abcc\n"), &listing);
    // The newline and 'a', one each, join to 2; 'b' joins that pair to make 3, and 'c' with its
    // count of 2 joins last. So 'c' gets one bit and the first pair three.
    EXPECT_EQ(listing.str(), "c 0\nb 10\n/012 110\na 111\n");
}

TEST(Huffman, ShortStreamRestoresWhatItHoldsAndShortHeaderNothing) {
    engine::Data coded = Huffman::encode(bytes("hello, level maps"));
    // Two bytes hold 16 bits and each character takes at least one, so the 17 characters counted
    // in the header cannot all come back.
    coded.resize(1024 + 2);
    std::ostringstream report;
    const auto restored = Huffman::decode(coded, nullptr, &report);
    ASSERT_TRUE(restored.has_value());
    EXPECT_LT(restored->size(), 17u);
    EXPECT_EQ(report.str(), "total chars to decode:17\n");
    // One byte short of the 1024-byte header, so there are no full counts to build a tree from.
    EXPECT_FALSE(Huffman::decode(engine::Data(1023, 0)).has_value());
}

TEST(Huffman, FileFormsWriteNothingForAMissingInput) {
    TempDir dir;
    const std::string source = dir.put("map.txt", "//MAP-DROP\n0|0|1|\n");
    ASSERT_TRUE(Huffman::encrytionFileData(source, dir.path() + "map.huf", false));
    ASSERT_TRUE(Huffman::decrytionFileData(dir.path() + "map.huf", dir.path() + "back.txt", false));
    EXPECT_EQ(TempDir::read(dir.path() + "back.txt"), "//MAP-DROP\n0|0|1|\n");
    EXPECT_FALSE(Huffman::encrytionFileData(dir.path() + "none", dir.path() + "out", false));
    // The output must not even be created, so a failed run leaves no empty file behind.
    EXPECT_FALSE(std::ifstream(dir.path() + "out").good());
}

}  // namespace
