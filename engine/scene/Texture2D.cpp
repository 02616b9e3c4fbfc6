/*
 * Turns picture bytes into ABGR8888 surfaces and hands them out as software pixels or as a
 * renderer's texture. Bytes pass through decodeSurface, then createWithSurface and adopt, which
 * fixes the size and adds the pixels to the running total heldPixelBytes. Each place that sets or
 * frees _surface has to move that total by the same bytesOf. Once a source is set, releasePixels
 * may empty _surface; getSurface then refills and keeps it, while textureFor makes a passing copy
 * just for the upload.
 */
#include "engine/scene/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/base/Log.h"
#include "engine/scene/PngDecoder.h"

namespace engine {
namespace {

// The pixel format every texture keeps; `surface` is freed when it had to be converted.
SDL_Surface* toRgba(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888) {
        return surface;
    }
    // The input is freed whether or not the conversion worked, so callers go on with the returned
    // pointer alone; on null there is nothing left for them to free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    return rgba;
}

void initImageDecoders() {
    // The initialiser of a local static runs once, even when several threads arrive together. It
    // ends in true whatever IMG_Init gave, so a missing decoder is not tried again.
    static const bool ready = [] {
        int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        if ((IMG_Init(wanted) & wanted) != wanted) {
            log("Texture2D: picture decoders incomplete: %s", IMG_GetError());
        }
        return true;
    }();
    (void)ready;
}

// The pixels every texture alive holds; main thread only, as textures are.
std::size_t heldPixelBytes = 0;

// Counts whole rows by pitch, padding included: a pitch of 400 and 50 rows make 20000 bytes. Null
// counts as 0, so pixels already let go can be subtracted without a check.
std::size_t bytesOf(const SDL_Surface* surface) {
    return surface ? static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h)
                   : 0;
}

}  // namespace

std::size_t Texture2D::getHeldPixelBytes() {
    return heldPixelBytes;
}

Texture2D::Texture2D() {
    static std::atomic<std::uint64_t> made{0};
    // The first serial is 1, so the field's initial 0 never stands for a finished texture.
    _serial = ++made;
}

Texture2D::~Texture2D() {
    // SDL destroys a renderer's textures together with it, so once the renderer has gone this
    // pointer dangles and must not be destroyed again.
    if (_uploaded && !_uploadedTo.expired()) {
        SDL_DestroyTexture(_uploaded);
    }
    heldPixelBytes -= bytesOf(_surface);
    SDL_FreeSurface(_surface);
}

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& bytes,
                                          const std::string& path) {
    if (bytes.empty()) {
        return nullptr;
    }
    std::string error;
    SDL_Surface* decoded = decodeSurface(bytes, error);
    if (!decoded) {
        log("Texture2D: %s is not a picture we can read: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return createWithSurface(decoded, path);
}

SDL_Surface* Texture2D::decodeSurface(const std::vector<std::uint8_t>& bytes, std::string& error) {
    // The plain 8-bit PNGs the game ships decode two to three times faster this way, to the
    // same pixels; any other kind, or a damaged file, goes the usual way, which says what is
    // wrong with it.
    if (SDL_Surface* quick = PngDecoder::decode(bytes)) {
        return quick;
    }
    initImageDecoders();
    SDL_RWops* stream =
        bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close the stream, on failure too. The stream only points into bytes,
    // which has to stay alive until the load returns.
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        error = bytes.empty() ? "no bytes" : IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = toRgba(decoded);
    if (!rgba) {
        error = SDL_GetError();
    }
    return rgba;
}

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        return nullptr;
    }
    auto* texture = makeAutoreleased<Texture2D>();
    // toRgba inside adopt has already freed the surface if this fails, so freeing it here would be
    // a double free.
    if (!texture->adopt(surface, path)) {
        return nullptr;
    }
    return texture;
}

bool Texture2D::adopt(SDL_Surface* surface, const std::string& path) {
    SDL_Surface* rgba = toRgba(surface);
    if (!rgba) {
        log("Texture2D: could not convert %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Without blending, a blit from this surface copies its alpha as it stands instead of mixing
    // the picture into the target.
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    _surface = rgba;
    heldPixelBytes += bytesOf(_surface);
    _width = rgba->w;
    _height = rgba->h;
    _path = path;
    return true;
}

bool Texture2D::releasePixels() const {
    if (!_source) {
        return false;
    }
    // Calling this again after the pixels went changes nothing: a null surface counts 0 bytes and
    // SDL_FreeSurface accepts null.
    heldPixelBytes -= bytesOf(_surface);
    SDL_FreeSurface(_surface);
    _surface = nullptr;
    return true;
}

SDL_Surface* Texture2D::remakePixels() const {
    // A source that failed once is not asked on every frame again: the picture draws nothing.
    if (_remakeFailed) {
        return nullptr;
    }
    SDL_Surface* made = _source ? _source() : nullptr;
    SDL_Surface* rgba = made ? toRgba(made) : nullptr;
    // The size was fixed by adopt, so a 64x64 picture that comes back as 128x128 is freed and
    // treated like a failed source.
    if (rgba && (rgba->w != _width || rgba->h != _height)) {
        log("Texture2D: %s came back %dx%d instead of %dx%d; not used", _path.c_str(), rgba->w,
            rgba->h, _width, _height);
        SDL_FreeSurface(rgba);
        rgba = nullptr;
    } else if (!rgba) {
        log("Texture2D: could not make the pixels of %s again", _path.c_str());
    }
    if (!rgba) {
        _remakeFailed = true;
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    return rgba;
}

SDL_Surface* Texture2D::pixelsMadeAgain() const {
    if (_source) {
        _surface = remakePixels();
        heldPixelBytes += bytesOf(_surface);
    }
    return _surface;
}

SDL_Texture* Texture2D::textureFor(const std::shared_ptr<SDL_Renderer>& renderer) const {
    if (!renderer || (!_surface && !_source)) {
        return nullptr;
    }
    auto owner = _uploadedTo.lock();
    if (_uploaded && owner == renderer) {
        return _uploaded;
    }
    // The old renderer still lives, so its texture is freed here. If it has gone, the pointer is
    // merely forgotten below.
    if (_uploaded && owner) {
        SDL_DestroyTexture(_uploaded);
    }
    _uploaded = nullptr;
    // Pixels let go stay let go: they are made again only for as long as the upload takes.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> remade(_surface ? nullptr : remakePixels(),
                                                                SDL_FreeSurface);
    SDL_Surface* pixels = _surface ? _surface : remade.get();
    if (!pixels) {
        return nullptr;
    }
    _uploaded = SDL_CreateTextureFromSurface(renderer.get(), pixels);
    _uploadedTo = renderer;
    if (!_uploaded) {
        log("Texture2D: could not upload %s: %s", _path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(_uploaded, _smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return _uploaded;
}

}  // namespace engine
