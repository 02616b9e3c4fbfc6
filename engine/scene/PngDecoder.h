// PngDecoder: a quick whole-picture decode of the plainest PNGs (8-bit RGB or RGBA, not
// interlaced, no transparent colour key) straight into the RGBA surface a texture keeps, with
// exactly the pixels Texture2D's usual decode gives. It exists for the picture that must be
// ready before the first frame: the usual path inflates with zlib, unfilters and converts RGB
// to RGBA in passes of its own over two buffers; this one inflates with libdeflate into the
// surface itself and unfilters and widens each row in the same step. Anything else (another
// PNG kind, a damaged file) gives nullptr without a log line, so the caller takes the usual
// path, which says what is wrong.
//
//     engine::Data bytes = FileUtils::getInstance()->getDataFromFile("bg/bg_loading.png");
//     if (engine::Texture2D* texture = engine::PngDecoder::createTexture(bytes, path)) {
//         engine::TextureCache::getInstance()->addTexture(texture, path);
//     }
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture2D;

class PngDecoder {
  public:
    // An RGBA (SDL_PIXELFORMAT_ABGR8888) surface the caller owns, or nullptr.
    static SDL_Surface* decode(const std::vector<std::uint8_t>& bytes);
    // The same as an autoreleased texture named `path`, or nullptr.
    static Texture2D* createTexture(const std::vector<std::uint8_t>& bytes,
                                    const std::string& path);

    // The same a few rows at a time: every call inflates and unfilters up to `count` rows more
    // (a first call for all the rows inflates them at once, the quickest way). The bytes are
    // read here and not kept.
    explicit PngDecoder(const std::vector<std::uint8_t>& bytes);
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;
    ~PngDecoder();
    // False for a kind this decoder leaves alone, or once it found the file damaged.
    bool isReadable() const;
    bool decodeRows(std::size_t count);
    bool isComplete() const;
    // The finished picture, the caller's from now on; nullptr before it is complete.
    SDL_Surface* takeSurface();

  private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
