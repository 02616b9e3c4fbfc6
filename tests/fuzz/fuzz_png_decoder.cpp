// Any bytes as a picture for the quick PNG decoder, whole and a band of rows at a time (as
// pictures decoded over frames are): each stays in bounds, says no to what it cannot read, and
// when both read a picture they give the same pixels.
#include <SDL.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/scene/PngDecoder.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A header may ask for a picture of gigabytes; the decoder takes sides up to 16384, which a
// run of the fuzzer has no room for.
bool asksForTooMuch(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 24) {
        return false;
    }
    const auto side = [&bytes](std::size_t at) {
        return (std::uint64_t{bytes[at]} << 24) | (std::uint64_t{bytes[at + 1]} << 16) |
               (std::uint64_t{bytes[at + 2]} << 8) | std::uint64_t{bytes[at + 3]};
    };
    return side(16) * side(20) > (std::uint64_t{1} << 20);
}

// The same bytes with every chunk's checksum made to match, so that the fuzzer's changes reach
// the inflating and the filters instead of stopping at the first checksum.
std::vector<std::uint8_t> withChecksumsMended(std::vector<std::uint8_t> bytes) {
    std::size_t at = 8;
    while (bytes.size() >= at + 12) {
        const std::size_t length = (std::size_t{bytes[at]} << 24) |
                                   (std::size_t{bytes[at + 1]} << 16) |
                                   (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12) {
            break;
        }
        const uLong crc = crc32(0, &bytes[at + 4], static_cast<uInt>(length + 4));
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        at += 12 + length;
    }
    return bytes;
}

SurfacePtr banded(const std::vector<std::uint8_t>& bytes) {
    engine::PngDecoder decoder(bytes);
    while (decoder.isReadable() && !decoder.isComplete()) {
        if (!decoder.decodeRows(8)) {
            return {nullptr, &SDL_FreeSurface};
        }
    }
    return {decoder.takeSurface(), &SDL_FreeSurface};
}

void decodeBothWays(const std::vector<std::uint8_t>& bytes) {
    const SurfacePtr whole(engine::PngDecoder::decode(bytes), &SDL_FreeSurface);
    const SurfacePtr inBands = banded(bytes);
    if ((whole == nullptr) != (inBands == nullptr)) {
        std::abort();  // one way read it and the other did not
    }
    if (whole) {
        for (int y = 0; y < whole->h; ++y) {
            if (std::memcmp(static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch,
                            static_cast<const std::uint8_t*>(inBands->pixels) + y * inBands->pitch,
                            static_cast<std::size_t>(whole->w) * 4) != 0) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (asksForTooMuch(bytes)) {
        return 0;
    }
    decodeBothWays(bytes);
    decodeBothWays(withChecksumsMended(bytes));
    return 0;
}
