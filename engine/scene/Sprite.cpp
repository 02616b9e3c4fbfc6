/*
 * Keeps a texture, a rectangle in it and that rectangle's place inside a content box, and works
 * out four textured vertices from them at each draw. The ways of showing a picture meet in the
 * three-argument setTextureRect, which sets rectangle, content size and centred corner together;
 * showFrame adds a frame's own offset on top. Flips are stored as flags and take effect only when
 * the offset or the quad is computed. Files and frame names are looked up in the shared caches,
 * and a null result leaves the sprite empty or unchanged.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/LocalGeometry.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// The result of `init` is dropped, so a failed load still hands back the sprite, just without a
// picture.
template <typename Init>
Sprite* createAs(Init init) {
    auto* sprite = Sprite::create();
    init(*sprite);
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return createAs([&](Sprite& s) { s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createAs([&](Sprite& s) { s.initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAs([&](Sprite& s) { s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAs([&](Sprite& s) { s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAs([&](Sprite& s) { s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createAs([&](Sprite& s) { s.initWithSpriteFrameName(name); });
}

// The initWith... methods do not call this, so flips and a blend mode set earlier outlast them.
bool Sprite::init() {
    Node::init();
    _texture.reset();
    _rect = Rect();
    _rectRotated = false;
    _centredOrigin = Vec2();
    _unflippedOffset = Vec2();
    _flippedX = _flippedY = false;
    _blend = BlendMode::Normal;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size());
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // The empty rectangle only avoids reading a null texture; the overload called next answers
    // null with false.
    Rect whole = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
    return initWithTexture(texture, whole);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // Returning before any field is written keeps the picture shown so far, whereas
    // setTexture(nullptr) clears it.
    if (!texture) {
        return false;
    }
    _texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    showFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame %s", name.c_str());
    }
    return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    // Without a texture both rectangle and content size become empty, so a null from addImage in
    // the filename overload clears the sprite instead of leaving the old picture.
    Rect whole = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
    setTextureRect(whole, false, whole.size);
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance()->addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _unflippedOffset = Vec2();
    setContentSize(untrimmedSize);
    // Half of the trimmed-away space goes on each side: a 60x40 rectangle from a 100x80 picture
    // starts at (20, 20). When both sizes match, the corner is (0, 0).
    _centredOrigin = Vec2((untrimmedSize.width - rect.size.width) / 2,
                          (untrimmedSize.height - rect.size.height) / 2);
    markDirty();
}

void Sprite::showFrame(SpriteFrame* frame) {
    _texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // This must follow setTextureRect, which zeroes the offset; set earlier, it would be lost and
    // a trimmed frame would sit in the middle of its box.
    _unflippedOffset = frame->getOffset();
}

// With a centred corner of (20, 20) and an offset of (5, -3) this gives (25, 17), or (15, 17) when
// flipped in x, because only the offset changes sign.
Vec2 Sprite::getOffsetPosition() const {
    // A mirrored trimmed frame keeps its picture where the untrimmed picture would have it.
    return Vec2(_centredOrigin.x + (_flippedX ? -_unflippedOffset.x : _unflippedOffset.x),
                _centredOrigin.y + (_flippedY ? -_unflippedOffset.y : _unflippedOffset.y));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        showFrame(frame);
    }
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Makes a new frame on each call, so its pointer never tells whether two sprites show the same
// picture. The offset goes in without flips, and the content size serves as the original size
// because setTextureRect stored it there.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffset,
                                          getContentSize());
}

// Offset and original size are not compared, so two frames with the same texture, rectangle and
// turn count as the same one.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX != flipped) {
        _flippedX = flipped;
        markDirty();
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY != flipped) {
        _flippedY = flipped;
        markDirty();
    }
}

void Sprite::setBlendMode(BlendMode mode) {
    _blend = mode;
    markDirty();
}

std::array<Vertex, 4> Sprite::localQuad() const {
    std::array<Vertex, 4> quad{};
    Vec2 origin = getOffsetPosition();
    float x0 = origin.x, y0 = origin.y;
    float x1 = x0 + _rect.size.width, y1 = y0 + _rect.size.height;
    quad[0].x = x0, quad[0].y = y0;
    quad[1].x = x1, quad[1].y = y0;
    quad[2].x = x0, quad[2].y = y1;
    quad[3].x = x1, quad[3].y = y1;

    // Without a texture, 1 stands in for the page size so that the divisions below stay defined.
    float w = _texture ? static_cast<float>(_texture->getPixelsWide()) : 1;
    float h = _texture ? static_cast<float>(_texture->getPixelsHigh()) : 1;
    // A turned frame lies a quarter clockwise in the sheet: its width runs down the page.
    float regionW = _rectRotated ? _rect.size.height : _rect.size.width;
    // A turned frame drawn 30 wide and 50 high, at (10, 20) in the sheet, covers 50 by 30 there: x
    // from 10 to 60 and y from 20 to 50, before the division by the page size.
    float regionH = _rectRotated ? _rect.size.width : _rect.size.height;
    float left = _rect.origin.x / w, right = (_rect.origin.x + regionW) / w;
    float top = _rect.origin.y / h, bottom = (_rect.origin.y + regionH) / h;
    struct UV {
        float u, v;
    };
    // Bottom left, bottom right, top left, top right of the picture as players see it.
    std::array<UV, 4> uv =
        _rectRotated
            ? std::array<UV, 4>{{{left, top}, {left, bottom}, {right, top}, {right, bottom}}}
            : std::array<UV, 4>{{{left, bottom}, {right, bottom}, {left, top}, {right, top}}};
    // The corners stay where they are and only their texture coordinates change places. This works
    // for turned frames too, because `uv` is already in the order of the picture as seen.
    if (_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].u = uv[i].u;
        quad[i].v = uv[i].v;
        quad[i].color = color;
    }
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (!_texture || _rect.size.isEmpty()) {
        return;
    }
    // The quad is a local copy, so moving its vertices into world space does not touch the
    // sprite's own state.
    auto quad = localQuad();
    for (auto& vertex : quad) {
        Vec2 p = worldTransform.apply(Vec2(vertex.x, vertex.y));
        vertex.x = p.x;
        vertex.y = p.y;
    }
    renderer.drawTriangles(
        _texture.get(), quad.data(), quad.size(),
        _rectRotated ? LocalGeometry::kTurnedQuadIndices : LocalGeometry::kQuadIndices, 6, _blend);
}

void Sprite::resetContent() {
    Node::resetContent();
}

}  // namespace engine
