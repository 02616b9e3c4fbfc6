/*
 * Enciphers and deciphers assets and saved values with XXTEA on 32-bit words, under one key shared
 * by the whole process. encipher() puts the plain length in an extra last word, and decipher()
 * uses it to drop the padding and to reject bad input. File reads go through the installed file
 * access, while the user-default text functions wrap the same cipher in Base64. A key other than
 * the default must be set before anything that depends on it is read.
 */
#include "game/protection/AssetCipher.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "BuildSettings.h"
#include "game/protection/Base64.h"
#include "game/protection/CipherFileUtils.h"
#include "game/protection/Md5_Extension.h"
#include "game/protection/XxteaBlock.h"

namespace {

// Written once at start-up and only read afterwards, possibly from a loader thread. Until then
// the compiled-in default holds, so a read before start-up still uses a real key.
std::atomic<const char*>& keySlot() {
    // A function-local static is built on first use, so the slot is ready whenever the first
    // caller comes.
    static std::atomic<const char*> key{build_settings::kAssetKey};
    return key;
}

engine::Data asData(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string_view asText(const engine::Data& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

void AssetCipher::setKeyResources(const char* key) {
    // Null restores the default key. Only the pointer is kept, so the text must outlive every
    // later use. The release store pairs with the acquire load in keyResources(), so a thread that
    // sees the new pointer also sees the characters behind it.
    keySlot().store(key != nullptr ? key : build_settings::kAssetKey, std::memory_order_release);
}

const char* AssetCipher::keyResources() {
    return keySlot().load(std::memory_order_acquire);
}

std::string AssetCipher::md5Filename(std::string_view name) {
    return insideExtension::Md5_Extension::md5(name);
}

std::string AssetCipher::getExtenstion(const std::string& name) {
    const auto point = name.find_last_of('.');
    return point == std::string::npos ? std::string() : name.substr(point + 1);
}

engine::Data AssetCipher::encipher(std::string_view bytes, std::string_view key) {
    // The length rides in the last word, so an asset is limited to what 32 bits count.
    const std::size_t count = (bytes.size() + 3) / 4 + 1;
    // For 5 bytes, count is (5 + 3) / 4 + 1 = 3: two data words and the length word, giving 12
    // bytes of output.
    std::vector<std::uint32_t> words = protection::xxteaWordsOf(bytes, count);
    words.back() = static_cast<std::uint32_t>(bytes.size());
    protection::xxteaEncipher(words.data(), words.size(), protection::xxteaKeyFromText(key));
    return asData(protection::xxteaBytesOf(words, 4 * count));
}

std::optional<engine::Data> AssetCipher::decipher(std::string_view bytes, std::string_view key) {
    const std::size_t count = (bytes.size() + 3) / 4;
    // One word or none cannot hold both data and a length, so input of 4 bytes or fewer is
    // refused.
    if (count < 2) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> words = protection::xxteaWordsOf(bytes, count);
    protection::xxteaDecipher(words.data(), words.size(), protection::xxteaKeyFromText(key));
    const std::size_t total = 4 * count;
    // With 12 bytes in total, only lengths 5 to 8 pass the check below, since 8 data bytes carry
    // at most 3 of padding.
    const std::size_t length = words.back();
    // A wrong key or damaged bytes leave a length that the padding could not have produced.
    if (length + 7 < total || length + 4 > total) {
        return std::nullopt;
    }
    return asData(protection::xxteaBytesOf(words, length));
}

engine::Data AssetCipher::encipher(std::string_view bytes) {
    return encipher(bytes, keyResources());
}

std::optional<engine::Data> AssetCipher::decipher(std::string_view bytes) {
    return decipher(bytes, keyResources());
}

// The result is true whatever the read gave, so the outcome shows only in the output.
bool AssetCipher::decrytion(const std::string& filename, engine::Data& out) const {
    out = _readDeciphering(filename);
    return true;
}

bool AssetCipher::decrytion(const std::string& filename, std::string& out) const {
    const engine::Data bytes = _readDeciphering(filename);
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Enciphers nothing: it hands back the file's bytes as they are stored, which is why the cipher
// file access is asked for readStored.
bool AssetCipher::encrytion(const std::string& filename, engine::Data& out) const {
    auto* files = engine::FileUtils::getInstance();
    auto* cipherFiles = dynamic_cast<protection::CipherFileUtils*>(files);
    out = cipherFiles != nullptr ? cipherFiles->readStored(filename)
                                 : files->getDataFromFile(filename);
    return true;
}

bool AssetCipher::encrytion(const std::string& filename, std::string& out) const {
    engine::Data bytes;
    encrytion(filename, bytes);
    out.assign(bytes.begin(), bytes.end());
    return true;
}

engine::Data AssetCipher::_readDeciphering(const std::string& filename) const {
    // Only the installed cipher file access knows how to read without deciphering twice; a
    // plain file access reads everything as stored.
    auto* files = engine::FileUtils::getInstance();
    auto* cipherFiles = dynamic_cast<protection::CipherFileUtils*>(files);
    return cipherFiles != nullptr ? cipherFiles->readDeciphered(filename)
                                  : files->getDataFromFile(filename);
}

bool AssetCipher::en_userdefault(std::string& value) const {
    // An empty value stays empty, and de_userdefault accepts it as such, so it survives the round
    // trip.
    if (!value.empty()) {
        value = WEncrypt::Base64::base64_encode(encipher(value));
    }
    return true;
}

bool AssetCipher::de_userdefault(std::string& value) const {
    if (value.empty()) {
        return true;
    }
    const std::optional<engine::Data> decoded = WEncrypt::Base64::decodeSkippingStrays(value);
    // Text that does not decode as Base64 is tried as raw cipher bytes. The view from asText
    // points into decoded, which lives until the end of the function.
    const std::optional<engine::Data> plain =
        decoded ? decipher(asText(*decoded)) : decipher(value);
    if (!plain) {
        // The caller's value is still untouched here, because it is assigned only after
        // deciphering has succeeded.
        return false;
    }
    value.assign(plain->begin(), plain->end());
    return true;
}

// Binary values pass through unchanged in both directions; only the string overloads encipher.
bool AssetCipher::en_userdefault(engine::Data&) const {
    return true;
}

bool AssetCipher::de_userdefault(engine::Data&) const {
    return true;
}
