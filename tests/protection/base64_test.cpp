/*
 * Checks the Base64 coder against fixed vectors and then its two decoders where they differ. The
 * strict one returns what it read before the first character outside the alphabet, while the
 * lenient one skips such characters and returns an optional that is empty when the text cannot be
 * whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/protection/Base64.h"

namespace {

using WEncrypt::Base64;

std::string text(const engine::Data& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(Base64, MatchesTheRfcVectorsBothWays) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(Base64::base64_encode(plain), coded);
        EXPECT_EQ(text(Base64::base64_decode(coded)), plain);
        EXPECT_EQ(text(Base64::decodeSkippingStrays(coded).value()), plain);
    }
}

TEST(Base64, CodesEveryByteValue) {
    engine::Data all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(Base64::base64_decode(Base64::base64_encode(all)), all);
}

TEST(Base64, StrictDecodingStopsAtTheFirstStranger) {
    EXPECT_EQ(text(Base64::base64_decode("Zm9v YmFy")), "foo");
    EXPECT_EQ(text(Base64::base64_decode("Zm9v=YmFy")), "foo");
}

TEST(Base64, LenientDecodingSkipsStraysAndRefusesADanglingCharacter) {
    EXPECT_EQ(text(Base64::decodeSkippingStrays("Zm9v\nYm Fy").value()), "foobar");
    // Padding is no stray: it ends the text for the lenient decoder too, so the second group is
    // dropped.
    EXPECT_EQ(text(Base64::decodeSkippingStrays("Zm9v=YmFy").value()), "foo");
    // The fifth character carries six bits, too few for a byte, so the whole text is refused.
    EXPECT_FALSE(Base64::decodeSkippingStrays("Zm9vY").has_value());
}

}  // namespace
