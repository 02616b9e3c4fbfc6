#include "engine/scene/StepwisePicture.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "engine/scene/Texture2D.h"

namespace engine {
namespace {

constexpr int kBandRows = 8;  // rows between two looks at the clock

// libpng reports errors by a long jump: these few steps are kept apart from anything that has
// a destructor to run.
bool readHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    return true;
}

bool readRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_row(png, row, nullptr);
    return true;
}

bool readEnd(png_structp png) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_end(png, nullptr);
    return true;
}

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t read = 0;
    std::string error;
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > reader->bytes->size() - reader->read) {
        png_error(png, "the picture ends early");
    }
    std::memcpy(out, reader->bytes->data() + reader->read, length);
    reader->read += length;
}

void keepError(png_structp png, png_const_charp message) {
    static_cast<Reader*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

struct StepwisePicture::Png : Reader {};

StepwisePicture::StepwisePicture(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

StepwisePicture::~StepwisePicture() {
    SDL_FreeSurface(_surface);
}

bool StepwisePicture::decodeUntil(Clock::time_point deadline) {
    if (_done) {
        return true;
    }
    if (!_started) {
        _started = true;
        if (!_start()) {
            _decodeWhole();
            return true;
        }
    }
    do {
        const int end = std::min(_row + kBandRows, _surface->h);
        for (; _row < end; ++_row) {
            auto* row = static_cast<png_bytep>(_surface->pixels) + _row * _surface->pitch;
            if (!readRow(_png->png, row)) {
                _finish(false);
                return true;
            }
        }
        if (_row == _surface->h) {
            // Every row is there: what follows the pixels (or their lack) changes none of them.
            readEnd(_png->png);
            _finish(true);
            return true;
        }
    } while (Clock::now() < deadline);
    return false;
}

SDL_Surface* StepwisePicture::takeSurface() {
    decodeUntil(Clock::time_point::max());
    SDL_Surface* surface = _surface;
    _surface = nullptr;
    return surface;
}

bool StepwisePicture::_start() {
    if (_bytes.size() < 8 || png_sig_cmp(_bytes.data(), 0, 8) != 0) {
        return false;  // not a PNG: decoded whole
    }
    _png = std::make_unique<Png>();
    _png->bytes = &_bytes;
    _png->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, _png.get(), keepError, ignoreWarning);
    _png->info = _png->png ? png_create_info_struct(_png->png) : nullptr;
    if (!_png->info) {
        return false;
    }
    png_structp png = _png->png;
    png_infop info = _png->info;
    png_set_read_fn(png, _png.get(), readBytes);
    if (!readHeader(png, info)) {
        return false;
    }
    // Whatever the file holds comes out as 8-bit R, G, B, A.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (png_set_interlace_handling(png) != 1) {
        return false;  // seven passes over every row: decoded whole
    }
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    if (width <= 0 || height <= 0 ||
        png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        return false;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    return _surface != nullptr;
}

void StepwisePicture::_decodeWhole() {
    _png.reset();
    SDL_FreeSurface(_surface);
    _surface = Texture2D::decodeSurface(_bytes, _error);
    _done = true;
    _bytes = {};
}

void StepwisePicture::_finish(bool ok) {
    if (!ok) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
        _error = _png->error.empty() ? "the picture could not be read" : _png->error;
    }
    _png.reset();
    _done = true;
    _bytes = {};
}

}  // namespace engine
