// Pictures asked for ahead are decoded a band of rows at a time and come out of the texture
// cache exactly as if decoded on the spot; a broken one fails as it would have; the ones nobody
// took can be let go.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>

#include "engine/scene/StepwisePicture.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/OffscreenTest.h"

namespace {

using engine::Color4B;

// Compares pictures decoded in pieces with the same pictures decoded whole, byte by byte, and
// follows a path through the texture cache. There, prefetch puts a path on the waiting list,
// decodeAhead works through the list, and addImage takes the picture, finishing or starting the
// decoding if need be; dropPrefetched empties the list of what nobody took. The cache is one
// shared instance, so the tests tell their pictures apart by file name. The fixture writes the PNG
// files they read.
std::vector<std::uint8_t> pixelsOf(const SDL_Surface& surface) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < surface.h; ++y) {
        // Rows start a pitch apart, which may be more than their pixels need. Copying just the
        // pixels keeps padding out of the comparison. Four bytes a pixel are assumed, so the
        // surface must be in a 32-bit format.
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
        pixels.insert(pixels.end(), row, row + surface.w * 4);
    }
    return pixels;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class PrefetchTest : public tessaro::testing::OffscreenTest {
  protected:
    static engine::TextureCache& cache() { return *engine::TextureCache::getInstance(); }
    // A picture whose every pixel differs from its neighbours.
    std::string gradient(const std::string& name, int height = 48) {
        return writePicture(name, 64, height, [](int x, int y) {
            // The casts matter for tall pictures: at y = 60, y * 5 is 300 and wraps to 44. Alpha
            // falls from 255 row by row, so the file has real transparency to carry.
            return Color4B(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                           static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - y));
        });
    }
    // The same file stored as PNG's other kinds: opaque colour, and a palette.
    std::string saved(const std::string& name, SDL_Surface* surface) {
        const std::string path = (folder() / name).string();
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        // The surface belongs to this helper from the call on, so callers must not use or free it
        // afterwards.
        SDL_FreeSurface(surface);
        return path;
    }
    std::string opaque(const std::string& name) {
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 24, SDL_PIXELFORMAT_RGB24);
        for (int y = 0; y < rgb->h; ++y) {
            auto* row = static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
            // Counts bytes, three to a pixel, so the colour channels differ from each other too.
            for (int x = 0; x < rgb->w * 3; ++x) {
                row[x] = static_cast<std::uint8_t>(x * 7 + y * 3);
            }
        }
        return saved(name, rgb);
    }
    std::string palette(const std::string& name) {
        SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 20, 17, 8, SDL_PIXELFORMAT_INDEX8);
        // Includes a half transparent and a fully transparent entry, so the palette's alpha has to
        // survive the decoding.
        SDL_Color colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {9, 8, 7, 255}};
        SDL_SetPaletteColors(indexed->format->palette, colours, 0, 4);
        for (int y = 0; y < indexed->h; ++y) {
            auto* row = static_cast<std::uint8_t*>(indexed->pixels) + y * indexed->pitch;
            for (int x = 0; x < indexed->w; ++x) {
                row[x] = static_cast<std::uint8_t>((x + y) % 4);
            }
        }
        return saved(name, indexed);
    }
};

TEST_F(PrefetchTest, APictureDecodedABandAtATimeIsTheOneDecodedWhole) {
    struct Case {
        std::string path;
        bool inBands;  // a palette is left to the usual decode, whole at the first step
    };
    const Case cases[] = {{gradient("rgba.png", 61), true},
                          {opaque("rgb.png"), true},
                          {palette("palette.png"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::RefPtr<engine::Texture2D> whole(
            engine::Texture2D::createWithImageData(bytesOf(c.path), c.path));
        ASSERT_TRUE(whole);
        engine::StepwisePicture picture(bytesOf(c.path));
        // Out of time, each step still does one piece: the surface, then a band of eight rows.
        int steps = 1;
        // The earliest possible time has always passed. The call that returns true ends the loop
        // without being counted in it, which is why steps starts at 1.
        while (!picture.decodeUntil(engine::StepwisePicture::Clock::time_point::min())) {
            ++steps;
        }
        // Rounded up to whole bands: 61 rows make (61 + 7) / 8 = 8 bands, the last of 5 rows, and
        // 9 steps with the surface; 30 rows make 4 bands and 5 steps.
        EXPECT_EQ(steps, c.inBands ? 1 + (whole->getPixelsHigh() + 7) / 8 : 1);
        // The surface now belongs to the test, which frees it below.
        SDL_Surface* surface = picture.takeSurface();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ABGR8888);
        EXPECT_EQ(pixelsOf(*surface), pixelsOf(*whole->getSurface()));
        SDL_FreeSurface(surface);
    }
}

TEST_F(PrefetchTest, APictureAskedForAheadComesOutAsIfDecodedOnTheSpot) {
    const std::string ahead = gradient("ahead.png");
    // The same pixels under another name, so the cache cannot answer with the texture it already
    // has.
    const std::string spot = gradient("spot.png");
    cache().prefetch(ahead);
    EXPECT_TRUE(cache().isPrefetching(ahead));
    EXPECT_TRUE(cache().isDecoding());
    // Must be budget enough to finish the picture, as the next check expects nothing left to
    // decode.
    cache().decodeAhead(1.0);
    EXPECT_FALSE(cache().isDecoding());
    EXPECT_TRUE(cache().isPrefetching(ahead)) << "decoded, waiting to be taken";
    engine::Texture2D* decodedAhead = cache().addImage(ahead);
    engine::Texture2D* decodedOnTheSpot = cache().addImage(spot);
    ASSERT_NE(decodedAhead, nullptr);
    ASSERT_NE(decodedOnTheSpot, nullptr);
    // Taking the picture ends the asking.
    EXPECT_FALSE(cache().isPrefetching(ahead));
    EXPECT_EQ(decodedAhead->getPath(), ahead);
    EXPECT_EQ(pixelsOf(*decodedAhead->getSurface()), pixelsOf(*decodedOnTheSpot->getSurface()));

    // A cached picture is not asked for again; one asked for and not decoded yet is finished
    // when it is needed.
    cache().prefetch(ahead);
    EXPECT_FALSE(cache().isPrefetching(ahead));
    const std::string late = gradient("late.png");
    cache().prefetch(late);
    // No decodeAhead came before, so addImage itself has to do the decoding.
    ASSERT_NE(cache().addImage(late), nullptr);
    EXPECT_EQ(pixelsOf(*cache().addImage(late)->getSurface()),
              pixelsOf(*decodedOnTheSpot->getSurface()));
}

TEST_F(PrefetchTest, ABrokenOrMissingPictureFailsAsWithoutAskingAhead) {
    const std::string broken = writeText("broken.png", "not a picture at all");
    std::vector<std::uint8_t> cut = bytesOf(gradient("cut.png"));
    // Half the file keeps a valid PNG beginning, so this one fails in the rows and not at the
    // signature as the text does.
    cut.resize(cut.size() / 2);
    const std::string truncated = writeText("truncated.png", std::string(cut.begin(), cut.end()));
    const std::string missing = (folder() / "missing.png").string();
    for (const std::string& path : {broken, truncated, missing}) {
        cache().prefetch(path);
    }
    // A path with no file is not put on the list at all.
    EXPECT_FALSE(cache().isPrefetching(missing));
    cache().decodeAhead(1.0);
    for (const std::string& path : {broken, truncated, missing}) {
        EXPECT_EQ(cache().addImage(path), nullptr) << path;
    }
}

TEST_F(PrefetchTest, PicturesNobodyTookAreLetGoAndDecodeAgainWhenAsked) {
    const std::string first = gradient("first.png");
    const std::string second = gradient("second.png");
    const std::string taken = gradient("taken.png");
    for (const std::string& path : {first, second, taken}) {
        cache().prefetch(path);
    }
    ASSERT_NE(cache().addImage(taken), nullptr);
    // The paths come back in the order they were asked for. The third is not among them, since
    // addImage had already taken it.
    EXPECT_EQ(cache().dropPrefetched(), (std::vector<std::string>{first, second}));
    EXPECT_FALSE(cache().isPrefetching(first));
    EXPECT_FALSE(cache().isDecoding());
    // Letting go forgets only the asking; the file can still be loaded in the ordinary way.
    ASSERT_NE(cache().addImage(second), nullptr);
    EXPECT_EQ(cache().addImage(second)->getPixelsHigh(), 48);
}

TEST_F(PrefetchTest, PicturesKeptFromTheLetGoStayAskedAndSayWhenDecoded) {
    const std::string kept = gradient("kept.png");
    const std::string dropped = gradient("dropped.png");
    for (const std::string& path : {kept, dropped}) {
        cache().prefetch(path);
    }
    EXPECT_FALSE(cache().isDecoded(kept));
    // The function answers true for a path to keep, and only the paths let go are returned.
    EXPECT_EQ(cache().dropPrefetched([&](const std::string& path) { return path == kept; }),
              std::vector<std::string>{dropped});
    EXPECT_TRUE(cache().isPrefetching(kept));
    cache().decodeAhead(1.0);
    EXPECT_TRUE(cache().isDecoded(kept));
    // The dropped one was off the list before decodeAhead ran, so no time went into it.
    EXPECT_FALSE(cache().isDecoded(dropped));
}

}  // namespace
