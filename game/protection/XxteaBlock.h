// The XXTEA block cipher (corrected block TEA) on a run of at least two 32-bit words, in place.
// Both the asset cipher and the text tools build their framing on these two calls.
//
//     protection::XxteaKey key = protection::xxteaKeyFromText("plume.k4r");
//     protection::xxteaEncipher(words.data(), words.size(), key);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protection {

using XxteaKey = std::array<std::uint32_t, 4>;

// The text's bytes cut or padded with zero bytes to 16, read as four little-endian words.
XxteaKey xxteaKeyFromText(std::string_view text);

// Bytes into `count` little-endian words, zero-padded (bytes beyond them are left out), and back:
// the first `length` bytes of the words.
std::vector<std::uint32_t> xxteaWordsOf(std::string_view bytes, std::size_t count);
std::string xxteaBytesOf(const std::vector<std::uint32_t>& words, std::size_t length);

// Each does nothing for fewer than two words.
void xxteaEncipher(std::uint32_t* words, std::size_t count, const XxteaKey& key);
void xxteaDecipher(std::uint32_t* words, std::size_t count, const XxteaKey& key);

}  // namespace protection
