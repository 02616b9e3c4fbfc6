// The quick PNG decoder against the usual one (SDL_image, then the RGBA conversion a texture
// makes): the same pixels for every picture the game ships, and nothing at all for what it
// leaves to the usual path.
#include "engine/scene/PngDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

SurfacePtr usualDecode(const Bytes& bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr decoded(IMG_Load_RW(stream, 1), &SDL_FreeSurface);
    if (!decoded) {
        return {nullptr, &SDL_FreeSurface};
    }
    return {SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ABGR8888, 0), &SDL_FreeSurface};
}

SurfacePtr quickDecode(const Bytes& bytes) {
    return {engine::PngDecoder::decode(bytes), &SDL_FreeSurface};
}

// The same a band of eight rows at a time, as pictures decoded over frames are.
SurfacePtr bandedDecode(const Bytes& bytes) {
    engine::PngDecoder decoder(bytes);
    while (decoder.isReadable() && !decoder.isComplete()) {
        if (!decoder.decodeRows(8)) {
            return {nullptr, &SDL_FreeSurface};
        }
    }
    return {decoder.takeSurface(), &SDL_FreeSurface};
}

// Row by row, since the two may pad their rows differently.
bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) {
        return false;
    }
    for (int y = 0; y < a.h; ++y) {
        if (std::memcmp(static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch,
                        static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

fs::path shippedPicture(const std::string& name) {
    const char* assets = std::getenv("TESSARO_ASSETS");
    return fs::path(assets ? assets : "") / "Resources_origin" / name;
}

TEST(PngDecoder, EveryShippedPictureDecodesToTheUsualPixels) {
    const char* assets = std::getenv("TESSARO_ASSETS");
    ASSERT_NE(assets, nullptr);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const Bytes bytes = readBytes(entry.path());
        const SurfacePtr quick = quickDecode(bytes);
        const SurfacePtr usual = usualDecode(bytes);
        ASSERT_TRUE(usual) << entry.path();
        // Every shipped picture is an 8-bit RGB or RGBA one, which the quick decoder takes.
        ASSERT_TRUE(quick) << entry.path();
        EXPECT_TRUE(samePixels(*quick, *usual)) << entry.path();
        const SurfacePtr banded = bandedDecode(bytes);
        ASSERT_TRUE(banded) << entry.path();
        EXPECT_TRUE(samePixels(*banded, *usual)) << entry.path();
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// Pictures of other kinds, made by SDL_image's own writer, and damaged ones.
TEST(PngDecoder, LeavesOtherKindsAndDamagedFilesToTheUsualPath) {
    TempDir dir;
    SurfacePtr palette(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8),
                       &SDL_FreeSurface);
    ASSERT_TRUE(palette);
    const std::string palettePath = dir.path() + "palette.png";
    ASSERT_EQ(IMG_SavePNG(palette.get(), palettePath.c_str()), 0) << IMG_GetError();

    const Bytes loading = readBytes(shippedPicture("bg/bg_loading.png"));
    ASSERT_GT(loading.size(), 1000u);
    Bytes flipped = loading;
    flipped[flipped.size() / 2] ^= 0x40;  // inside the rows: the chunk's CRC no longer holds
    const Bytes cut(loading.begin(), loading.begin() + static_cast<long>(loading.size() / 2));
    // A byte of the compressed rows changed and the chunk's CRC made to match: only the
    // inflating can tell.
    Bytes inflatesWrong = loading;
    const auto idat = std::search(inflatesWrong.begin(), inflatesWrong.end(), "IDAT", "IDAT" + 4);
    ASSERT_NE(idat, inflatesWrong.end());
    const std::size_t type = static_cast<std::size_t>(idat - inflatesWrong.begin());
    const std::size_t length = (std::size_t{inflatesWrong[type - 4]} << 24) |
                               (std::size_t{inflatesWrong[type - 3]} << 16) |
                               (std::size_t{inflatesWrong[type - 2]} << 8) |
                               inflatesWrong[type - 1];
    inflatesWrong[type + 4 + length / 2] ^= 0x40;
    const uLong crc = crc32(0, &inflatesWrong[type], static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) {
        inflatesWrong[type + 4 + length + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }

    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"palette", readBytes(palettePath)},
        {"flipped byte", flipped},
        {"cut in half", cut},
        {"rows that do not inflate", inflatesWrong},
        {"not a PNG", Bytes{'J', 'F', 'I', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(quickDecode(c.bytes)) << c.name;
        EXPECT_FALSE(bandedDecode(c.bytes)) << c.name;
    }
    EXPECT_TRUE(usualDecode(readBytes(palettePath))) << "the usual path still reads it";
}

}  // namespace
