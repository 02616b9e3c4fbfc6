// Drawing must stay exactly as it looks today while the rasteriser gets faster: each case draws
// a fixed scene and compares a digest of every pixel with the one the frame had when its looks
// were approved. A changed digest means some picture changed, however slightly: look at the
// frame (a failure writes it to the temporary folder) before accepting a new value.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "tests/support/OffscreenTest.h"

namespace {

using engine::BlendMode;
using engine::Color3B;
using engine::Color4B;
using engine::RasterVertex;
using engine::Vec2;

// FNV-1a over the visible bytes of every row (a surface's row padding is no picture).
std::uint64_t digestOf(const SDL_Surface* surface) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int i = 0; i < surface->w * 4; ++i) {
            hash = (hash ^ row[i]) * 0x100000001b3ull;
        }
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A small, fixed random walk: the same numbers on every platform and standard library.
class Numbers {
  public:
    explicit Numbers(std::uint32_t seed) : _state(seed) {}
    std::uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(next() % 1000001u) / 1000000.0f;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 24); }
    // Drawn one statement at a time: the order of a call's arguments is the compiler's choice.
    Color4B colour() {
        std::uint8_t r = byte(), g = byte(), b = byte(), a = byte();
        return Color4B(r, g, b, a);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

  private:
    std::uint32_t _state;
};

class FrameDigestTest : public tessaro::testing::OffscreenTest {
  protected:
    // Soft edges, a clear corner, an opaque middle and half-covered stripes: every blend route
    // (copied, skipped, mixed) shows in it.
    std::string picture(const std::string& name, int w, int h) {
        return writePicture(name, w, h, [=](int x, int y) {
            std::uint8_t alpha = 255;
            if (x + y < 3) {
                alpha = 0;
            } else if (x == 0 || y == 0 || x == w - 1) {
                alpha = 110;
            } else if ((y / 3) % 3 == 2) {
                alpha = static_cast<std::uint8_t>(40 + 7 * x);
            }
            return Color4B(static_cast<std::uint8_t>(x * 255 / w),
                           static_cast<std::uint8_t>(y * 255 / h),
                           static_cast<std::uint8_t>(60 + (x ^ y) * 5), alpha);
        });
    }
    engine::Sprite* add(const std::string& path, Vec2 at, engine::Node* parent = nullptr) {
        auto* sprite = engine::Sprite::create(path);
        sprite->setPosition(at);
        (parent ? parent : scene())->addChild(sprite);
        return sprite;
    }
    void expectDigest(std::uint64_t expected, const char* name) {
        const SDL_Surface* frame = framePixels();
        std::uint64_t actual = digestOf(frame);
        if (actual != expected) {
            std::string path = (std::filesystem::temp_directory_path() /
                                ("frame-digest-" + std::string(name) + ".png"))
                                   .string();
            IMG_SavePNG(const_cast<SDL_Surface*>(frame), path.c_str());
            ADD_FAILURE() << name << ": digest " << hex(actual) << ", approved " << hex(expected)
                          << " (frame written to " << path << ")";
        }
    }

  private:
    // The last frame, copied out pixel by pixel through the renderer's own reader.
    const SDL_Surface* framePixels() {
        int w = renderer().getWidth(), h = renderer().getHeight();
        _copy.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<std::uint8_t*>(_copy->pixels) + y * _copy->pitch;
            for (int x = 0; x < w; ++x) {
                Color4B c = outputPixel(x, y);
                row[4 * x] = c.r, row[4 * x + 1] = c.g, row[4 * x + 2] = c.b, row[4 * x + 3] = c.a;
            }
        }
        return _copy.get();
    }
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> _copy;
};

// Sprites as scenes use them, through the whole drawing path (transforms, the letterbox, clips),
// in a window of the design's shape and in one that scales by an uneven factor.
TEST_F(FrameDigestTest, ASceneOfEveryKindOfSpriteDrawsAsApproved) {
    struct Case {
        const char* name;
        float frameWidth, frameHeight;
        std::uint64_t digest;
    } cases[] = {
        {"design size", 480, 853, 0x914f9393c05ccc02},
        {"scaled letterbox", 611, 977, 0xccbe1dcb6d024d86},
    };
    for (const Case& c : cases) {
        director().setFrameSize(c.frameWidth, c.frameHeight);
        director().setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                           engine::ResolutionPolicy::ShowAll);
        scene()->removeAllChildren();
        scene()->addChild(engine::LayerColor::create(Color4B(30, 40, 80, 255)));
        scene()->addChild(engine::LayerColor::create(Color4B(200, 90, 20, 100), 300, 200));
        std::string tile = picture("tile.png", 37, 29);
        std::string glow = picture("glow.png", 50, 50);
        std::string wide = picture("wide.png", 96, 7);

        Numbers numbers(2024);
        for (int i = 0; i < 60; ++i) {
            float x = numbers.between(-30, 510), y = numbers.between(-30, 883);
            auto* sprite = add(i % 3 == 0 ? glow : tile, Vec2(x, y));
            sprite->setRotation(numbers.between(0, 360));
            sprite->setScaleX(numbers.between(0.3f, 2.5f));
            sprite->setScaleY(numbers.between(0.3f, 2.5f));
            switch (i % 5) {
                case 1:
                    sprite->setOpacity(numbers.byte());
                    break;
                case 2: {
                    Color4B tint = numbers.colour();
                    sprite->setColor(Color3B(tint.r, tint.g, tint.b));
                    break;
                }
                case 3:
                    sprite->setColor(Color3B(255, 120, 200));
                    sprite->setOpacity(150);
                    break;
                case 4:
                    sprite->setBlendMode(BlendMode::Additive);
                    sprite->setOpacity(numbers.byte());
                    break;
                default:
                    break;
            }
            sprite->setFlippedX(i % 7 == 0);
            sprite->setFlippedY(i % 11 == 0);
        }
        // Upright and whole-pixel, the way board pieces and buttons sit.
        for (int i = 0; i < 8; ++i) {
            add(tile, Vec2(40.0f + 37 * static_cast<float>(i), 700));
        }
        // Greatly enlarged (many pixels per texel) and greatly shrunk (many texels per pixel).
        add(wide, Vec2(240, 420))->setScale(4.5f);
        add(tile, Vec2(90, 90))->setScale(0.12f);
        // A region of a sheet stored a quarter turn.
        auto* texture = engine::Sprite::create(tile)->getTexture();
        auto* turned = engine::Sprite::createWithTexture(texture, engine::Rect(3, 2, 20, 30), true);
        turned->setPosition(Vec2(400, 600));
        turned->setRotation(17);
        scene()->addChild(turned);
        // Clipped: a box's edge cuts turned and sliding pieces.
        auto* box = engine::ClippingRectangleNode::create(engine::Rect(280, 90, 130, 95.5f));
        scene()->addChild(box);
        for (int i = 0; i < 4; ++i) {
            auto* inside =
                add(i % 2 ? glow : tile,
                    Vec2(270.0f + 45 * static_cast<float>(i), 100.0f + 20 * static_cast<float>(i)),
                    box);
            inside->setRotation(25.0f * static_cast<float>(i));
            inside->setScale(1.3f);
        }
        // A radial bar: a fan of triangles.
        auto* bar = engine::ProgressTimer::create(engine::Sprite::create(glow));
        bar->setType(engine::ProgressTimer::Type::Radial);
        bar->setPercentage(63);
        bar->setPosition(Vec2(120, 560));
        bar->setScale(2);
        scene()->addChild(bar);

        draw();
        expectDigest(c.digest, c.name);
    }
}

// Triangles straight to the rasteriser: corners of different colours, texture positions beyond
// the picture (clamped to its edge), every blend, level and upright edges, slivers, and the
// same frame repainted through a scissor in pieces.
TEST(RasterDigestTest, RandomTrianglesDrawAsApproved) {
    constexpr int kWidth = 173, kHeight = 131;
    auto* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* pieces = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    std::vector<SDL_Surface*> textures;
    Numbers numbers(77);
    for (int side : {1, 5, 16, 33}) {
        auto* t = SDL_CreateRGBSurfaceWithFormat(0, side, side + 3, 32, SDL_PIXELFORMAT_ABGR8888);
        auto* texels = static_cast<std::uint32_t*>(t->pixels);
        for (int i = 0; i < t->h * t->pitch / 4; ++i) {
            std::uint32_t alpha = i % 4 == 0 ? 0u : (i % 4 == 1 ? 255u : numbers.byte());
            texels[i] = (numbers.next() & 0x00ffffffu) | alpha << 24;
        }
        textures.push_back(t);
    }

    struct Triangle {
        RasterVertex corners[3];
        int texture;  // -1: flat colour
        BlendMode blend;
        engine::PixelRect clip;
    };
    std::vector<Triangle> triangles;
    for (int i = 0; i < 400; ++i) {
        Triangle t{};
        float cx = numbers.between(-20, kWidth + 20), cy = numbers.between(-20, kHeight + 20);
        float reach = i % 10 == 0 ? 120 : 25;
        Color4B shared = numbers.colour();
        for (RasterVertex& v : t.corners) {
            v.x = cx + numbers.between(-reach, reach);
            v.y = cy + numbers.between(-reach, reach);
            v.u = numbers.between(-0.3f, 1.3f);
            v.v = numbers.between(-0.3f, 1.3f);
            v.color = i % 4 == 0 ? numbers.colour() : shared;
        }
        if (i % 6 == 0) {
            t.corners[1].y = t.corners[0].y;  // a level edge
        }
        if (i % 8 == 0) {
            t.corners[2].x = t.corners[1].x = std::floor(t.corners[1].x);  // upright, on a border
        }
        if (i % 9 == 0) {
            t.corners[0].color = t.corners[1].color = t.corners[2].color =
                Color4B(255, 255, 255, 255);
        }
        t.texture = i % 5 == 0 ? -1 : numbers.below(static_cast<int>(textures.size()));
        t.blend = i % 3 == 0 ? BlendMode::Additive : BlendMode::Normal;
        t.clip = i % 7 == 0 ? engine::PixelRect{20, 15, 100, 80}
                            : engine::PixelRect{0, 0, kWidth, kHeight};
        triangles.push_back(t);
    }
    // Upright quads in pairs whose texture walks join, as sprites' halves do.
    std::vector<RasterVertex> quads;
    for (int i = 0; i < 30; ++i) {
        float x = numbers.between(-10, kWidth), y = numbers.between(-10, kHeight);
        float w = numbers.between(3, 60), h = numbers.between(3, 40);
        Color4B c(255, 255, 255, i % 2 ? 255 : numbers.byte());
        RasterVertex bl{x, y + h, 0, 1, c}, br{x + w, y + h, 1, 1, c}, tl{x, y, 0, 0, c},
            tr{x + w, y, 1, 0, c};
        quads.insert(quads.end(), {bl, br, tl, tl, br, tr});
    }

    auto paint = [&](SDL_Surface* surface, const engine::PixelRect& scissor) {
        engine::SoftwareRasterizer raster(surface, scissor);
        for (const Triangle& t : triangles) {
            const SDL_Surface* texture =
                t.texture < 0 ? nullptr : textures[static_cast<std::size_t>(t.texture)];
            raster.fill(t.corners[0], t.corners[1], t.corners[2], texture, t.blend, t.clip);
        }
        raster.fillTriangles(quads.data(), quads.size() / 3, textures[2], BlendMode::Normal,
                             {0, 0, kWidth, kHeight});
    };
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 10, 20, 30, 255));
    paint(target, {0, 0, kWidth, kHeight});
    SDL_FillRect(pieces, nullptr, SDL_MapRGBA(pieces->format, 10, 20, 30, 255));
    for (int y = 0; y < kHeight; y += 41) {
        for (int x = 0; x < kWidth; x += 53) {
            paint(pieces, {x, y, 53, 41});
        }
    }

    constexpr std::uint64_t kApproved = 0x45f90fee2f7f032d;
    EXPECT_EQ(hex(digestOf(target)), hex(kApproved));
    EXPECT_EQ(hex(digestOf(pieces)), hex(kApproved)) << "repainted in pieces";
    for (SDL_Surface* t : textures) {
        SDL_FreeSurface(t);
    }
    SDL_FreeSurface(target);
    SDL_FreeSurface(pieces);
}

}  // namespace
