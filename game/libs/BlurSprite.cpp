/*
 * Blurs a picture on the CPU: blurTexture averages weighted samples of the source surface into a
 * new surface and makes a texture of it. create keeps the unblurred frame, and _applyBlur starts
 * from that frame each time, so successive blurs do not pile up. The work grows with the number of
 * pixels times roughly the square of twice the sample count, which is why the setters ignore a
 * value that is already set.
 */
#include "game/libs/BlurSprite.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WSupport.h"

namespace {

using Pixel = std::array<float, 4>;

// Reads RGBA pixels of a surface as floats, clamping at the edges, with bilinear filtering as a
// texture sampler does.
class Sampler {
  public:
    // Borrows the pixels without copying them, so the surface must outlive the sampler. texel
    // counts on four bytes per pixel.
    explicit Sampler(const SDL_Surface& surface)
        : _width(surface.w),
          _height(surface.h),
          _pitch(surface.pitch),
          _pixels(static_cast<const Uint8*>(surface.pixels)) {}

    Pixel at(float x, float y) const {
        float fx = std::clamp(x, 0.0f, static_cast<float>(_width - 1));
        float fy = std::clamp(y, 0.0f, static_cast<float>(_height - 1));
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        // In the last column or row the second neighbour falls back to the first, so nothing is
        // read past the picture.
        int x1 = std::min(x0 + 1, _width - 1), y1 = std::min(y0 + 1, _height - 1);
        float sx = fx - static_cast<float>(x0), sy = fy - static_cast<float>(y0);
        Pixel result{};
        // Blends the four neighbours by the fractions: x = 2.25 takes 0.75 of column 2 and 0.25 of
        // column 3.
        for (std::size_t c = 0; c < 4; ++c) {
            float top = texel(x0, y0, c) * (1 - sx) + texel(x1, y0, c) * sx;
            float bottom = texel(x0, y1, c) * (1 - sx) + texel(x1, y1, c) * sx;
            result[c] = top * (1 - sy) + bottom * sy;
        }
        return result;
    }

  private:
    // Rows are found by the pitch because a surface may pad them beyond width times 4 bytes.
    float texel(int x, int y, std::size_t channel) const {
        return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_pitch) +
                       static_cast<std::size_t>(x) * 4 + channel];
    }

    int _width, _height, _pitch;
    const Uint8* _pixels;
};

}  // namespace

BlurSprite* BlurSprite::create(const std::string& imageName) {
    auto* sprite = engine::makeAutoreleased<BlurSprite>();
    // If the check fails, the sprite is still returned but has no plain frame, and later changes
    // of radius or sample count only store their numbers.
    if (WSupport::checkTextureCache(imageName, true)) {
        sprite->_plainFrame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageName);
        sprite->setSpriteFrame(sprite->_plainFrame.get());
    }
    return sprite;
}

engine::Size BlurSprite::getResolution() const {
    const engine::Texture2D* texture = _plainFrame ? _plainFrame->getTexture() : nullptr;
    return texture ? texture->getContentSize() : engine::Size();
}

void BlurSprite::setBlurRadius(float radius) {
    if (radius != _blurRadius) {
        _blurRadius = radius;
        _applyBlur();
    }
}

void BlurSprite::setBlurSampleNum(float sampleNum) {
    if (sampleNum != _sampleNum) {
        _sampleNum = sampleNum;
        _applyBlur();
    }
}

void BlurSprite::_applyBlur() {
    if (!_plainFrame) {
        return;
    }
    engine::RefPtr<engine::Texture2D> blurred(
        blurTexture(_plainFrame->getTexture(), _blurRadius, _sampleNum));
    // With nothing to blur, or no surface to blur into, the plain frame is put back, which also
    // removes an earlier blur.
    if (!blurred) {
        setSpriteFrame(_plainFrame.get());
        return;
    }
    // The whole texture was blurred at its own size, so the plain frame's rectangle, rotation and
    // offset fit the new one unchanged.
    setSpriteFrame(engine::SpriteFrame::createWithTexture(
        blurred.get(), _plainFrame->getRect(), _plainFrame->isRotated(), _plainFrame->getOffset(),
        _plainFrame->getOriginalSize()));
}

engine::Texture2D* BlurSprite::blurTexture(const engine::Texture2D* source, float radius,
                                           float sampleNum) {
    // At a sample count of 1 the offsets would be -radius, 0 and radius, and only the centre would
    // carry weight, so the result would equal the source.
    if (!source || !source->getSurface() || radius <= 0 || sampleNum <= 1) {
        return nullptr;
    }
    const SDL_Surface& in = *source->getSurface();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, in.w, in.h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!out) {
        return nullptr;
    }
    // The offsets and weights are the same for every point.
    struct Tap {
        float dx, dy, weight;
    };
    std::vector<Tap> taps;
    const float step = radius / sampleNum;
    // Radius 6 with 4 samples gives a step of 1.5 and a count of 8, so the offsets run from -6 to
    // 6. The outermost weigh 0 and are dropped below, leaving 7 by 7 taps.
    const int count = static_cast<int>(std::floor(2 * sampleNum + 0.5f));
    float total = 0;
    for (int i = 0; i <= count; ++i) {
        for (int j = 0; j <= count; ++j) {
            float x = -radius + static_cast<float>(i) * step;
            float y = -radius + static_cast<float>(j) * step;
            float weight = (radius - std::fabs(x)) * (radius - std::fabs(y));
            if (weight > 0) {
                taps.push_back({x, y, weight});
                total += weight;
            }
        }
    }
    Sampler sampler(in);
    auto* pixels = static_cast<Uint8*>(out->pixels);
    for (int y = 0; y < in.h; ++y) {
        Uint8* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(out->pitch);
        for (int x = 0; x < in.w; ++x) {
            Pixel sum{};
            for (const Tap& tap : taps) {
                Pixel p =
                    sampler.at(static_cast<float>(x) + tap.dx, static_cast<float>(y) + tap.dy);
                for (std::size_t c = 0; c < 4; ++c) {
                    sum[c] += p[c] * tap.weight;
                }
            }
            for (std::size_t c = 0; c < 4; ++c) {
                // Dividing by the total weight keeps the brightness: an area of constant 200 stays
                // at 200.
                row[static_cast<std::size_t>(x) * 4 + c] =
                    static_cast<Uint8>(std::clamp(std::lround(sum[c] / total), 0L, 255L));
            }
        }
    }
    return engine::Texture2D::createWithSurface(out, source->getPath());
}
