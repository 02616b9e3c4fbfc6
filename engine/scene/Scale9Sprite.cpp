/*
 * Draws a sprite frame as a grid of up to nine quads, sized to the node's content size. The inset
 * getters and setters are views of one stored rect, read through effectiveInsets() and written
 * through setCapInsets(). Changes to the frame, rect or blend mode mark the node dirty, and draw()
 * works out the cuts afresh from the frame and the content size. Give the panel its frame before
 * setting single insets, because those are turned into a rect using the frame's size.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/LocalGeometry.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    return makeAutoreleased<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    auto* panel = create();
    panel->initWithFile(filename);
    return panel;
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    auto* panel = create(filename);
    panel->setCapInsets(capInsets);
    return panel;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* panel = create();
    panel->initWithSpriteFrame(frame);
    return panel;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame %s", name.c_str());
    }
    return createWithSpriteFrame(frame);
}

bool Scale9Sprite::init() {
    Node::init();
    _frame.reset();
    _capInsets = Rect();
    _blend = BlendMode::Normal;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The empty size lets setSpriteFrame() adopt the size of the first frame it gets.
    setContentSize(Size());
    return true;
}

// A texture that cannot be had is passed on as a null frame, which gives false and leaves the
// panel unchanged; otherwise the frame covers the whole texture.
bool Scale9Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return initWithSpriteFrame(
        texture ? SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize()))
                : nullptr);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    _frame = frame;
    // The frame sets the size just while the panel has none; a later frame is stretched to the
    // size already in use.
    if (frame && getContentSize().isEmpty()) {
        setContentSize(frame->getRect().size);
    }
    markDirty();
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    _capInsets = insets;
    markDirty();
}

// This is the size of the frame's rect, not SpriteFrame::getOriginalSize(), and insets are
// measured against it. Without a frame it is zero.
Size Scale9Sprite::getOriginalSize() const {
    return _frame ? _frame->getRect().size : Size();
}

Rect Scale9Sprite::effectiveInsets() const {
    Size size = getOriginalSize();
    // Unset insets are worked out as thirds on each call, so they follow a change of frame: a 30
    // by 60 frame gives (10, 20, 10, 20).
    if (_capInsets.size.isEmpty() && _capInsets.origin == Vec2()) {
        return Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    }
    return _capInsets;
}

float Scale9Sprite::getInsetLeft() const {
    return effectiveInsets().origin.x;
}
float Scale9Sprite::getInsetTop() const {
    return effectiveInsets().origin.y;
}
// The rect stores an origin and a size, so the right inset is what remains: a 50 wide frame with x
// 20 and width 10 leaves 20.
float Scale9Sprite::getInsetRight() const {
    Rect r = effectiveInsets();
    return getOriginalSize().width - r.origin.x - r.size.width;
}
float Scale9Sprite::getInsetBottom() const {
    Rect r = effectiveInsets();
    return getOriginalSize().height - r.origin.y - r.size.height;
}

void Scale9Sprite::setInsetLeft(float inset) {
    Size size = getOriginalSize();
    // The right inset is read first and kept by resizing the centre. With a 30 wide frame in
    // thirds, a left inset of 5 gives the centre x 5 and width 15, and the right stays 10.
    float right = getInsetRight();
    Rect r = effectiveInsets();
    setCapInsets(Rect(inset, r.origin.y, size.width - inset - right, r.size.height));
}
void Scale9Sprite::setInsetRight(float inset) {
    Size size = getOriginalSize();
    // The origin stays, so the left inset is untouched and the centre's width takes up the change.
    Rect r = effectiveInsets();
    setCapInsets(Rect(r.origin.x, r.origin.y, size.width - r.origin.x - inset, r.size.height));
}
void Scale9Sprite::setInsetTop(float inset) {
    Size size = getOriginalSize();
    // As with the left inset, the opposite edge is read before the rect changes and stays put.
    float bottom = getInsetBottom();
    Rect r = effectiveInsets();
    setCapInsets(Rect(r.origin.x, inset, r.size.width, size.height - inset - bottom));
}
void Scale9Sprite::setInsetBottom(float inset) {
    Size size = getOriginalSize();
    Rect r = effectiveInsets();
    setCapInsets(Rect(r.origin.x, r.origin.y, r.size.width, size.height - r.origin.y - inset));
}

void Scale9Sprite::setBlendMode(BlendMode mode) {
    _blend = mode;
    markDirty();
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    Texture2D* texture = _frame ? _frame->getTexture() : nullptr;
    const Size& content = getContentSize();
    if (!texture || content.isEmpty()) {
        return;
    }
    const Rect& rect = _frame->getRect();
    float texW = static_cast<float>(texture->getPixelsWide());
    float texH = static_cast<float>(texture->getPixelsHigh());
    float left = getInsetLeft(), right = getInsetRight();
    float top = getInsetTop(), bottom = getInsetBottom();
    // A panel smaller than its corners shrinks the corners rather than folding over.
    float shrinkX = std::min(1.0f, content.width / std::max(left + right, 1e-3f));
    // The lower bound on the divisor avoids dividing by zero when both insets are 0.
    float shrinkY = std::min(1.0f, content.height / std::max(top + bottom, 1e-3f));
    // With insets of 20 and 20 in a 30 wide panel the shrink is 0.75, so the cuts are 0, 15, 15,
    // 30 and the empty middle column is skipped below.
    float xs[4] = {0, left * shrinkX, content.width - right * shrinkX, content.width};
    float ys[4] = {0, bottom * shrinkY, content.height - top * shrinkY, content.height};
    // The same cuts in the frame's picture, measured from its top-left corner.
    float fx[4] = {0, left, rect.size.width - right, rect.size.width};
    // Node space counts y upwards and the picture downwards, so row 0, the panel's bottom, starts
    // at the picture's full height.
    float fy[4] = {rect.size.height, rect.size.height - bottom, top, 0};
    bool rotated = _frame->isRotated();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // A rotated frame lies in the texture turned a quarter clockwise: the picture's top is on the
    // right, so u runs against its y and v follows its x.
    auto corner = [&](int col, int row) {
        float u = rotated ? rect.origin.x + rect.size.height - fy[row] : rect.origin.x + fx[col];
        float v = rotated ? rect.origin.y + fx[col] : rect.origin.y + fy[row];
        return Vertex{xs[col], ys[row], u / texW, v / texH, color};
    };
    LocalGeometry shape(9);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row]) {
                shape.addQuad(corner(col, row), corner(col + 1, row), corner(col, row + 1),
                              corner(col + 1, row + 1), rotated);
            }
        }
    }
    shape.draw(renderer, worldTransform, texture, _blend);
}

void Scale9Sprite::resetContent() {
    Node::resetContent();
}

}  // namespace engine
