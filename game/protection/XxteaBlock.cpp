/*
 * Packs bytes into 32-bit words, mixes them in place over several rounds, and unpacks them again.
 * Deciphering runs the same rounds backwards with the shared mixing function. The words record
 * neither their count nor the text's byte length, so callers supply both.
 */
#include "game/protection/XxteaBlock.h"

namespace protection {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

std::uint32_t mix(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p,
                  std::uint32_t e, const XxteaKey& key) {
    // Both p & 3 and e lie in 0 to 3, so their XOR always indexes one of the four key words.
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

}  // namespace

XxteaKey xxteaKeyFromText(std::string_view text) {
    XxteaKey key{};
    for (std::size_t i = 0; i < 16 && i < text.size(); ++i) {
        key[i / 4] |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[i]))
                      << (8 * (i % 4));
    }
    return key;
}

std::vector<std::uint32_t> xxteaWordsOf(std::string_view bytes, std::size_t count) {
    std::vector<std::uint32_t> words(count, 0);
    for (std::size_t i = 0; i < bytes.size() && i / 4 < count; ++i) {
        // The cast through uint8_t keeps a byte above 127 from sign-extending over its neighbours.
        // Byte 5 goes to word 1, shifted by 8 bits.
        words[i / 4] |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i]))
                        << (8 * (i % 4));
    }
    return words;
}

std::string xxteaBytesOf(const std::vector<std::uint32_t>& words, std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length && i / 4 < words.size(); ++i) {
        bytes[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
    }
    return bytes;
}

void xxteaEncipher(std::uint32_t* v, std::size_t n, const XxteaKey& key) {
    if (n < 2) {
        return;
    }
    // Short runs get more rounds: 2 words take 32, 53 or more take 6. Deciphering must compute the
    // same number.
    std::size_t rounds = 6 + 52 / n;
    std::uint32_t sum = 0;
    std::uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = 0;
        for (; p < n - 1; ++p) {
            const std::uint32_t y = v[p + 1];
            z = v[p] += mix(sum, y, z, p, e, key);
        }
        // The last word's right-hand neighbour wraps round to v[0], already changed in this round.
        z = v[n - 1] += mix(sum, v[0], z, p, e, key);
    }
}

void xxteaDecipher(std::uint32_t* v, std::size_t n, const XxteaKey& key) {
    if (n < 2) {
        return;
    }
    std::size_t rounds = 6 + 52 / n;
    // The sum enciphering ended on, modulo 2^32; each round then steps it back by kDelta.
    std::uint32_t sum = static_cast<std::uint32_t>(rounds) * kDelta;
    std::uint32_t y = v[0];
    while (rounds-- > 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = n - 1;
        // Last word first, so each word meets the same neighbour values it was enciphered with.
        for (; p > 0; --p) {
            const std::uint32_t z = v[p - 1];
            y = v[p] -= mix(sum, y, z, p, e, key);
        }
        y = v[0] -= mix(sum, y, v[n - 1], p, e, key);
        sum -= kDelta;
    }
}

}  // namespace protection
