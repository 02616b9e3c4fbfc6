#include "engine/scene/StepwisePicture.h"

#include <SDL.h>

#include "engine/scene/PngDecoder.h"
#include "engine/scene/Texture2D.h"

namespace engine {
namespace {

constexpr std::size_t kBandRows = 8;  // rows between two looks at the clock

}  // namespace

StepwisePicture::StepwisePicture(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

StepwisePicture::~StepwisePicture() {
    SDL_FreeSurface(_surface);
}

bool StepwisePicture::decodeUntil(Clock::time_point deadline) {
    if (_done) {
        return true;
    }
    // Making and clearing the surface is a step of its own: it ends the turn when its time is
    // up, so that it adds nothing to a turn already spent. Each band inflates its own rows.
    if (!_png) {
        _png = std::make_unique<PngDecoder>(_bytes);
        if (!_png->isReadable()) {
            _decodeWhole();
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
    }
    do {
        if (!_png->decodeRows(kBandRows)) {
            // A damaged file: the usual decode says what is wrong with it.
            _decodeWhole();
            return true;
        }
        if (_png->isComplete()) {
            _surface = _png->takeSurface();
            _finish();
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

void StepwisePicture::_decodeWhole() {
    _surface = Texture2D::decodeSurface(_bytes, _error);
    _finish();
}

void StepwisePicture::_finish() {
    _png.reset();
    _bytes = {};
    _done = true;
}

}  // namespace engine
