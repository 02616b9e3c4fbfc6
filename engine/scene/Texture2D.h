// Texture2D: a decoded picture. It keeps its pixels (RGBA, straight alpha) so that every back
// end knows its size, the offscreen one can draw it in software, and a window back end can
// upload it lazily the first time it is drawn (and again after the window's renderer changed,
// as when a phone's drawing surface is lost and made again).
//
// A texture may know its source, the way its pixels are made again (the cache's pictures decode
// their file anew, a label paints its text anew). Such a texture can let its pixels go to save
// memory: its size stays, and the pixels are made again from the source when something needs
// them, for drawing in software or for a new upload. One that has no source keeps its pixels.
//
//     engine::Texture2D* tile = engine::TextureCache::getInstance()->addImage("ingame/tile.png");
//     if (tile) { engine::Size size = tile->getContentSize(); }
//     tile->releasePixels();            // the file can make them again
//     SDL_Surface* again = tile->getSurface();  // decoded anew, kept from now on
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D : public Ref {
  public:
    // Decodes PNG or JPEG bytes; nullptr when they are not a picture. `path` names it in logs.
    static Texture2D* createWithImageData(const std::vector<std::uint8_t>& bytes,
                                          const std::string& path);
    // Decodes PNG or JPEG bytes into a new ABGR8888 surface, or gives nullptr and says why in
    // `error`. Safe on any thread: it touches no texture and writes no log.
    static SDL_Surface* decodeSurface(const std::vector<std::uint8_t>& bytes, std::string& error);
    // Takes ownership of `surface` (any format; converted to RGBA). nullptr for a null surface.
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& path);
    // A picture of this many bytes or more is worth letting go when nothing on show needs its
    // pixels; smaller ones cost more in decoding again than they hold.
    static constexpr std::size_t kLargePixelBytes = 256 << 10;
    Texture2D();
    ~Texture2D() override;
    bool init() { return true; }

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // One design point per pixel: pictures are made for the design resolution.
    Size getContentSize() const {
        return Size(static_cast<float>(_width), static_cast<float>(_height));
    }
    const std::string& getPath() const { return _path; }
    // A number no other texture of this run has had: unlike an address, never reused.
    std::uint64_t getSerial() const { return _serial; }
    // What its decoded pixels take in memory.
    std::size_t getPixelBytes() const {
        return static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4;
    }
    // Smooth (linear) scaling is the default; pixel art may ask for nearest.
    void setAntiAliasTexParameters() { _smooth = true; }
    void setAliasTexParameters() { _smooth = false; }
    bool isSmooth() const { return _smooth; }

    // Makes a new surface of the same picture (any format), or null when it cannot any more.
    // Called on the main thread, whenever pixels that were let go are needed again.
    using PixelSource = std::function<SDL_Surface*()>;
    void setPixelSource(PixelSource source) { _source = std::move(source); }
    bool canRemakePixels() const { return static_cast<bool>(_source); }
    // Lets go of the pixels when the source can make them again; false (keeping them) when
    // there is no source. An upload already made stays.
    bool releasePixels() const;
    bool hasPixels() const { return _surface != nullptr; }
    // What the pixels of every texture alive take together (those let go not counted): the
    // pictures' share of the program's memory, for the measures. Main thread only.
    static std::size_t getHeldPixelBytes();

    // The pixels, ABGR8888 in memory order R, G, B, A. Owned by the texture. Pixels that were
    // let go are made again here and kept; null when that fails.
    // Drawing in software asks on every batch, so the usual case stays inline.
    SDL_Surface* getSurface() const { return _surface ? _surface : pixelsMadeAgain(); }
    // The upload of this picture into `renderer`, made on first use; null on failure. Pixels
    // that were let go are made again for the upload and let go again after it.
    SDL_Texture* textureFor(const std::shared_ptr<SDL_Renderer>& renderer) const;

  private:
    bool adopt(SDL_Surface* surface, const std::string& path);
    // The source's pixels in our format, or null (with a log line) when it failed or gave a
    // picture of another size than the one everything was laid out for.
    SDL_Surface* remakePixels() const;
    // getSurface() once the pixels were let go: made again from the source and kept.
    SDL_Surface* pixelsMadeAgain() const;

    mutable SDL_Surface* _surface = nullptr;
    PixelSource _source;
    mutable bool _remakeFailed = false;
    std::uint64_t _serial = 0;
    int _width = 0;
    int _height = 0;
    std::string _path;
    bool _smooth = true;
    // The renderer frees its textures when it goes; the weak pointer tells us it went.
    mutable std::weak_ptr<SDL_Renderer> _uploadedTo;
    mutable SDL_Texture* _uploaded = nullptr;
};

}  // namespace engine
