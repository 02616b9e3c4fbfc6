// An MD5 digest (RFC 1321) of bytes fed in pieces. The game turns readable store keys and asset
// names into the 32-digit lower-case digest names under which they are actually kept.
//
//     std::string name = insideExtension::Md5_Extension::md5("map/map1.txt");
//     insideExtension::Md5_Extension context;
//     context.update(part1); context.update(part2);
//     std::string hex = context.finalHex();
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace insideExtension {

class Md5_Extension {
  public:
    using Digest = std::array<std::uint8_t, 16>;

    Md5_Extension();

    void update(const std::uint8_t* bytes, std::size_t length);
    void update(std::string_view text);
    // Pads, takes the digest and finishes the context; later updates are ignored.
    Digest final();
    std::string finalHex();

    // The digest of the whole text as 32 lower-case hexadecimal digits, first byte first.
    static std::string md5(std::string_view text);
    static std::string toHex(const Digest& digest);

  private:
    void _transform(const std::uint8_t* block);

    std::array<std::uint8_t, 64> _buffer{};
    std::uint64_t _bitCount = 0;
    std::array<std::uint32_t, 4> _state{};
    Digest _digest{};
    bool _finished = false;
};

}  // namespace insideExtension
