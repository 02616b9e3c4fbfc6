/*
 * Builds autoreleased frames; the other factories and clone go through the five-argument
 * createWithTexture, the one place where the fields are filled.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/scene/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: zero offset, and an original size equal to the rectangle's.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = makeAutoreleased<SpriteFrame>();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    return frame;
}

// The copy has its own rectangle and offset but points to the same texture.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

}  // namespace engine
