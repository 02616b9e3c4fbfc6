/*
 * Checks the saved-data store that enciphers texts on the way in and deciphers them on the way
 * out, on top of the SQLite store it derives from. The tests write through the cipher layer and
 * look at the base layer directly, or the other way round, to see what each side holds. A text
 * that cannot be deciphered gives the caller's default, and numbers bypass the cipher.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/protection/AssetCipher.h"
#include "game/protection/Base64.h"
#include "game/protection/CipherStore.h"
#include "tests/support/TempDir.h"

namespace {

class CipherStoreTest : public ::testing::Test {
  protected:
    // The key belongs to the process and one test below changes it, so it is set again for each
    // test.
    void SetUp() override { AssetCipher::setKeyResources("plume.k4r"); }

    // What the SQLite file really holds under the key, bypassing the cipher.
    std::string stored(const std::string& key) {
        // Naming the base class turns off virtual dispatch, so the raw value comes back.
        return _store.engine::UserDefault::getStringForKey(key, "<absent>");
    }

    // Declared before the store, so the folder exists when the store opens its file and is removed
    // after the store is gone.
    TempDir _dir;
    protection::CipherStore _store{_dir.path() + "UserDefault.sqlite"};
};

TEST_F(CipherStoreTest, TextsRoundTripAndAreKeptEnciphered) {
    const std::string texts[] = {"a",
                                 "Ada",
                                 "name with spaces",
                                 std::string("nul\0inside", 10),
                                 "\xc3\xa9l\xc3\xa8ve",
                                 std::string(300, 'z')};
    for (const std::string& text : texts) {
        _store.setStringForKey("TOP_NAME_1", text);
        EXPECT_EQ(_store.getStringForKey("TOP_NAME_1", ""), text);
        const std::string raw = stored("TOP_NAME_1");
        EXPECT_NE(raw, text);
        // The strict decoder stops at a character outside the alphabet, so getting the same text
        // back shows that the raw value is Base64 throughout.
        EXPECT_EQ(WEncrypt::Base64::base64_encode(WEncrypt::Base64::base64_decode(raw)), raw);
    }
}

TEST_F(CipherStoreTest, EmptyTextIsStoredEmpty) {
    _store.setStringForKey("k", "");
    EXPECT_EQ(stored("k"), "");
    // A stored empty text is a value, not an absent key, so the fallback is not used.
    EXPECT_EQ(_store.getStringForKey("k", "fallback"), "");
}

TEST_F(CipherStoreTest, DefaultComesBackUntouched) {
    EXPECT_EQ(_store.getStringForKey("absent", "x"), "x");
    // A stored text equal to the default is not deciphered either.
    _store.engine::UserDefault::setStringForKey("plain", "x");
    EXPECT_EQ(_store.getStringForKey("plain", "x"), "x");
}

TEST_F(CipherStoreTest, ValueThatDoesNotDecipherGivesTheDefault) {
    _store.setStringForKey("k", "secret");
    std::string damaged = stored("k");
    // The new character always differs from the old one and is still in the alphabet, so the value
    // decodes as Base64 and it is the deciphering that fails.
    damaged[2] = damaged[2] == 'A' ? 'B' : 'A';
    const struct {
        std::string raw;
    } cases[] = {{damaged}, {"written by something else"}, {"QUJD"}, {"Q"}};
    // The last two fail early: "QUJD" decodes to the three bytes "ABC", less than one cipher word,
    // and "Q" is a lone character that makes no byte.
    for (const auto& c : cases) {
        _store.engine::UserDefault::setStringForKey("k", c.raw);
        EXPECT_EQ(_store.getStringForKey("k", "fallback"), "fallback") << c.raw;
    }
}

TEST_F(CipherStoreTest, AnotherKeyCannotReadTheValues) {
    _store.setStringForKey("k", "secret");
    // The store is already open here, so the key must be looked up at each read and not kept from
    // construction.
    AssetCipher::setKeyResources("another.key");
    EXPECT_EQ(_store.getStringForKey("k", "fallback"), "fallback");
}

TEST_F(CipherStoreTest, NumbersAreStoredPlain) {
    _store.setIntegerForKey("TOP_SCORE_1", 1200);
    EXPECT_EQ(_store.engine::UserDefault::getIntegerForKey("TOP_SCORE_1", 0), 1200);
}

}  // namespace
