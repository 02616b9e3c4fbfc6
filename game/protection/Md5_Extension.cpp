/*
 * Gathers input in a 64-byte buffer and mixes each full block into four 32-bit state words. update
 * may be called repeatedly, and how the input is cut into pieces does not affect the digest. final
 * sends the padding and the length through update as well, then turns the state into bytes and
 * closes the context. md5 runs the whole sequence on a fresh context, so its calls are
 * independent.
 */
#include "game/protection/Md5_Extension.h"

#include <algorithm>
#include <cstring>

namespace insideExtension {
namespace {

constexpr std::array<std::uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr std::array<int, 64> kShift = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// count must lie between 1 and 31, as shifting by 32 is undefined; the values in kShift run from 4
// to 23.
std::uint32_t rotateLeft(std::uint32_t value, int count) {
    return (value << count) | (value >> (32 - count));
}

}  // namespace

Md5_Extension::Md5_Extension() : _state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5_Extension::update(const std::uint8_t* bytes, std::size_t length) {
    if (_finished) {
        return;
    }
    // The fill of _buffer is derived from the bits counted so far, so this must come before
    // _bitCount grows. After 70 bytes it is 6.
    std::size_t used = static_cast<std::size_t>((_bitCount / 8) % 64);
    _bitCount += static_cast<std::uint64_t>(length) * 8;
    while (length > 0) {
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(_buffer.data() + used, bytes, take);
        used += take;
        bytes += take;
        length -= take;
        if (used == 64) {
            _transform(_buffer.data());
            used = 0;
        }
    }
}

void Md5_Extension::update(std::string_view text) {
    update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

Md5_Extension::Digest Md5_Extension::final() {
    if (_finished) {
        return _digest;
    }
    // Saved first, because the padding passes through update and raises _bitCount, while the
    // trailer must hold the length of the message alone.
    const std::uint64_t bits = _bitCount;
    std::array<std::uint8_t, 72> padding{};
    padding[0] = 0x80;
    const std::size_t used = static_cast<std::size_t>((bits / 8) % 64);
    // Pads up to byte 56 of a block, leaving eight for the length. With 3 bytes used, 53 follow;
    // with 60 used there is no room, so 60 more run into the next block.
    update(padding.data(), used < 56 ? 56 - used : 120 - used);
    std::array<std::uint8_t, 8> length{};
    for (std::size_t i = 0; i < 8; ++i) {
        length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    update(length.data(), length.size());
    for (std::size_t i = 0; i < 16; ++i) {
        // Each state word goes out low byte first: 0x67452301 would become 01 23 45 67.
        _digest[i] = static_cast<std::uint8_t>(_state[i / 4] >> (8 * (i % 4)));
    }
    // Set only now: update ignores input once this is true, so setting it earlier would lose the
    // padding and the length.
    _finished = true;
    return _digest;
}

std::string Md5_Extension::finalHex() {
    return toHex(final());
}

std::string Md5_Extension::md5(std::string_view text) {
    Md5_Extension context;
    context.update(text);
    return context.finalHex();
}

std::string Md5_Extension::toHex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

void Md5_Extension::_transform(const std::uint8_t* block) {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < 16; ++i) {
        words[i] = static_cast<std::uint32_t>(block[4 * i]) |
                   static_cast<std::uint32_t>(block[4 * i + 1]) << 8 |
                   static_cast<std::uint32_t>(block[4 * i + 2]) << 16 |
                   static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
    }
    std::uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
    for (std::size_t i = 0; i < 64; ++i) {
        std::uint32_t mixed = 0;
        std::size_t word = 0;
        if (i < 16) {
            mixed = (b & c) | (~b & d);
            word = i;
        } else if (i < 32) {
            mixed = (d & b) | (~d & c);
            // The later rounds read the same 16 words in another order: step 16 takes word 1, step
            // 17 word 6, step 18 word 11.
            word = (5 * i + 1) % 16;
        } else if (i < 48) {
            mixed = b ^ c ^ d;
            word = (3 * i + 5) % 16;
        } else {
            mixed = c ^ (b | ~d);
            word = (7 * i) % 16;
        }
        // The four values change roles at each step; the old d is held because it is overwritten
        // before a receives it.
        const std::uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + mixed + kSine[i] + words[word], kShift[i]);
        a = next;
    }
    // Adding to the previous state, not replacing it, chains the blocks together.
    _state[0] += a;
    _state[1] += b;
    _state[2] += c;
    _state[3] += d;
}

}  // namespace insideExtension
