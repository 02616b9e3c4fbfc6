// SpriteFrame: a rectangle of a texture that a sprite shows, with what a sprite-sheet packer
// records about it: whether it was turned a quarter clockwise to fit, and how the trimmed
// rectangle sits (its offset from the centre) inside the picture's original size.
//
//     auto* frame = engine::SpriteFrame::create("fx/spark.png", engine::Rect(0, 0, 64, 64));
//     sprite->setSpriteFrame(frame);
#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // nullptr when the picture cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // `rect` is the frame's size as drawn (unturned), in texture pixels; `offset` moves the
    // trimmed rectangle from the centre of `originalSize` (y up).
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    bool init() { return true; }

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    SpriteFrame* clone() const;

  private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
