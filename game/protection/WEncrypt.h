// The makers' small coding tools: MD5 names, Base64, an XXTEA text cipher in hexadecimal form,
// a byte-shift scrambler for texts and files, and whole-file helpers. None holds a key of its
// own; the asset cipher is separate (AssetCipher). The Huffman file coder is in Huffman.h.
//
//     std::string name = WEncrypt::Md5::md5("score_best");
//     WEncrypt::XxteaKey key{1, 2, 3, 4};
//     std::string hex = WEncrypt::Data::xxTeaEncryption("secret", key);
//     std::string back = WEncrypt::Data::xxTeaDecryption(hex, key);   // "secret"
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/FileUtils.h"
#include "game/protection/Base64.h"
#include "game/protection/Md5_Extension.h"
#include "game/protection/XxteaBlock.h"

namespace WEncrypt {

using Md5 = insideExtension::Md5_Extension;
using XxteaKey = protection::XxteaKey;

namespace XXTEA {
// n > 1 enciphers n words, n < -1 deciphers -n words; otherwise nothing happens and gives 1.
int btea(std::uint32_t* words, int n, const XxteaKey& key);
// The buffer a C caller would need, NUL included: encode ((length-1)/4)*8 + 9, decode length/2+1.
int XXTEAGetBufferLength(int length, bool encode);
// Fails for fewer than 5 bytes, leaving out alone; otherwise the bytes, zero-padded to whole
// words and enciphered, as upper-case hexadecimal.
bool XXTEAEncode(std::string& out, std::string_view bytes, const XxteaKey& key);
// Fails for fewer than 9 digits, leaving out alone; fewer than two whole words fail after
// out has been given the bytes as read.
bool XXTEADecode(std::string& out, std::string_view hex, const XxteaKey& key);
std::string StringToHex(std::string_view bytes);
// Two digits a byte; a character that is no hexadecimal digit reads as 0.
std::string HexToString(std::string_view hex);
}  // namespace XXTEA

namespace Data {
// The text and its terminating NUL, enciphered; "" for texts under 4 characters, which are
// too short for the cipher.
std::string xxTeaEncryption(std::string_view text, const XxteaKey& key);
// The text up to its first NUL; "" when the hexadecimal text does not decode.
std::string xxTeaDecryption(std::string_view hex, const XxteaKey& key);
std::uint8_t moveBits(std::uint8_t byte, int shift);
std::string moveBits(std::string_view text, int shift);
}  // namespace Data

namespace Image {
// Copies a file, adding the shift (mod 256) to every byte; nothing when either file fails.
bool moveBitImage(const std::string& inputPath, const std::string& outputPath, int shift);
}  // namespace Image

namespace File {
bool xxTeaEncryptionFileData(const std::string& inputPath, const std::string& outputPath,
                             const XxteaKey& key, int shift);
bool xxTeaDecryptionFileData(const std::string& inputPath, const std::string& outputPath,
                             const XxteaKey& key, int shift);
}  // namespace File

namespace Convert {
std::unique_ptr<char[]> stdStringToChar(const std::string& text);
}  // namespace Convert

// Whole files; reads give "" when the file cannot be opened, writes give false.
std::string readfileByLine(const std::string& path);
std::string readfileByBinary(const std::string& path);
bool writefileByLine(const std::string& path, std::string_view text);
bool writefileByBinary(const std::string& path, std::string_view text);

}  // namespace WEncrypt
