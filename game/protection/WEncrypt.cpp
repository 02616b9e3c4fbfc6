/*
 * Offers XXTEA over hexadecimal text, a byte-wise shift, and file forms that combine the two.
 * Enciphering a text appends an end mark, packs the bytes into 32-bit words, enciphers these as
 * one block and writes them as hexadecimal digits, which the file form then shifts. Deciphering
 * undoes the steps in the opposite order, so key and shift must be the same on both sides.
 */
#include "game/protection/WEncrypt.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace WEncrypt {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // Any other character counts as 0, so HexToString does not report bad digits.
    return 0;
}

std::optional<std::string> readWhole(const std::string& path, std::ios::openmode mode) {
    std::ifstream in(path, mode);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeWhole(const std::string& path, std::string_view text, std::ios::openmode mode) {
    std::ofstream out(path, mode | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

}  // namespace

// The sign of n picks the direction and its size the number of words: 4 enciphers four words, -4
// deciphers them. From -1 to 1 the words stay untouched and the result is 1, since the cipher
// needs at least two.
int XXTEA::btea(std::uint32_t* words, int n, const XxteaKey& key) {
    if (n > 1) {
        protection::xxteaEncipher(words, static_cast<std::size_t>(n), key);
        return 0;
    }
    if (n < -1) {
        protection::xxteaDecipher(words, static_cast<std::size_t>(-static_cast<long>(n)), key);
        return 0;
    }
    return 1;
}

int XXTEA::XXTEAGetBufferLength(int length, bool encode) {
    // Room for the result and a closing NUL: 5 bytes make two words, 16 digits, so 17; decoding 16
    // digits takes 8 + 1 = 9.
    return encode ? ((length - 1) / 4) * 8 + 9 : length / 2 + 1;
}

std::string XXTEA::StringToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

std::string XXTEA::HexToString(std::string_view hex) {
    // An odd last digit is dropped: "4A4" gives one byte.
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(hexValue(hex[2 * i]) * 16 + hexValue(hex[2 * i + 1]));
    }
    return bytes;
}

bool XXTEA::XXTEAEncode(std::string& out, std::string_view bytes, const XxteaKey& key) {
    if (bytes.size() < 5) {
        return false;
    }
    // Rounds up to whole words, at least two after the check above. The true length is not stored:
    // 5 bytes become 8, hence 16 digits.
    const std::size_t count = (bytes.size() + 3) / 4;
    std::vector<std::uint32_t> words = protection::xxteaWordsOf(bytes, count);
    protection::xxteaEncipher(words.data(), count, key);
    out = StringToHex(protection::xxteaBytesOf(words, 4 * count));
    return true;
}

bool XXTEA::XXTEADecode(std::string& out, std::string_view hex, const XxteaKey& key) {
    if (hex.size() < 9) {
        return false;
    }
    std::string bytes = HexToString(hex);
    const std::size_t count = hex.size() / 8;
    // With 9 to 15 digits there is just one whole word: out receives the bytes undeciphered and
    // the result is still false. Below 9 digits out is not touched.
    if (count < 2) {
        out = bytes;
        return false;
    }
    std::vector<std::uint32_t> words = protection::xxteaWordsOf(bytes, count);
    protection::xxteaDecipher(words.data(), count, key);
    // Digits beyond the whole words stay as they were read.
    const std::string deciphered = protection::xxteaBytesOf(words, 4 * count);
    out = deciphered + bytes.substr(deciphered.size());
    return true;
}

std::string Data::xxTeaEncryption(std::string_view text, const XxteaKey& key) {
    std::string withEnd(text);
    // The end mark lets xxTeaDecryption cut off what follows the text. It also counts towards the
    // five-byte minimum: "abcd" is enciphered, while "abc" gives an empty string.
    withEnd += '\0';
    std::string hex;
    return XXTEA::XXTEAEncode(hex, withEnd, key) ? hex : std::string();
}

std::string Data::xxTeaDecryption(std::string_view hex, const XxteaKey& key) {
    std::string bytes;
    if (!XXTEA::XXTEADecode(bytes, hex, key)) {
        return {};
    }
    return bytes.substr(0, bytes.find('\0'));
}

std::uint8_t Data::moveBits(std::uint8_t byte, int shift) {
    // shift % 256 can be as low as -255, so 256 is added to keep the sum positive. Byte 3 moved by
    // -5 gives 254, and 254 moved by 5 gives 3 again.
    return static_cast<std::uint8_t>((byte + (shift % 256) + 256) % 256);
}

std::string Data::moveBits(std::string_view text, int shift) {
    std::string moved(text);
    for (char& c : moved) {
        c = static_cast<char>(moveBits(static_cast<std::uint8_t>(c), shift));
    }
    return moved;
}

bool Image::moveBitImage(const std::string& inputPath, const std::string& outputPath, int shift) {
    // Binary mode keeps line-break bytes as they are; a second run with the negated shift restores
    // the input.
    const std::optional<std::string> bytes = readWhole(inputPath, std::ios::binary);
    return bytes && writeWhole(outputPath, Data::moveBits(*bytes, shift), std::ios::binary);
}

bool File::xxTeaEncryptionFileData(const std::string& inputPath, const std::string& outputPath,
                                   const XxteaKey& key, int shift) {
    const std::optional<std::string> text = readWhole(inputPath, std::ios::in);
    return text && writeWhole(outputPath, Data::moveBits(Data::xxTeaEncryption(*text, key), shift),
                              std::ios::out);
}

bool File::xxTeaDecryptionFileData(const std::string& inputPath, const std::string& outputPath,
                                   const XxteaKey& key, int shift) {
    const std::optional<std::string> text = readWhole(inputPath, std::ios::in);
    // The shift comes off first, since only then are the characters hexadecimal digits again.
    return text && writeWhole(outputPath, Data::xxTeaDecryption(Data::moveBits(*text, -shift), key),
                              std::ios::out);
}

std::unique_ptr<char[]> Convert::stdStringToChar(const std::string& text) {
    // The extra byte is for the closing NUL, which the copy includes; the caller owns the array.
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

std::string readfileByLine(const std::string& path) {
    // A file that cannot be opened and an empty one both give an empty string.
    return readWhole(path, std::ios::in).value_or(std::string());
}

std::string readfileByBinary(const std::string& path) {
    return readWhole(path, std::ios::binary).value_or(std::string());
}

bool writefileByLine(const std::string& path, std::string_view text) {
    return writeWhole(path, text, std::ios::out);
}

bool writefileByBinary(const std::string& path, std::string_view text) {
    return writeWhole(path, text, std::ios::out | std::ios::binary);
}

}  // namespace WEncrypt
