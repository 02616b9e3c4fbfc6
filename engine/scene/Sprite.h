// Sprite: a picture, or a rectangle of one, drawn as a quad with the node's transform, colour
// and opacity. Frames come from a picture file, a texture, or the frame cache; a sprite-sheet
// frame that was trimmed or turned draws exactly as the untrimmed picture would. A sprite whose
// picture is missing stays empty (draws nothing) and the loader logs the file once.
//
//     auto* gem = engine::Sprite::createWithSpriteFrameName("jewel/red.png");
//     gem->setFlippedX(true);
//     gem->setBlendMode(engine::BlendMode::Additive);  // glows over what lies beneath
//     board->addChild(gem);
#pragma once

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class Sprite : public Node {
  public:
    static Sprite* create();
    // Each returns an empty sprite (never nullptr) when the picture or frame is missing.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // An empty sprite: no texture, empty rectangle, anchored at its centre.
    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // --- picture ---
    // Shows the whole of `texture` (null: nothing).
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture.get(); }
    // The part of the texture shown, in texture pixels; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Logs and changes nothing when the cache has no frame of that name.
    virtual void setSpriteFrame(const std::string& name);
    // The frame now shown (made from the current texture and rectangle).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // Where the trimmed rectangle sits inside the content box (lower-left corner).
    Vec2 getOffsetPosition() const;

    // --- look ---
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendMode(BlendMode mode);
    BlendMode getBlendMode() const { return _blend; }

    // The quad in the sprite's own space: bottom left, bottom right, top left, top right, with
    // texture coordinates and the displayed colour. Progress bars cut shapes out of it.
    std::array<Vertex, 4> localQuad() const;

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    // Back to an empty sprite (for pools).
    void resetContent() override;

  private:
    void showFrame(SpriteFrame* frame);

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _centredOrigin;    // the trimmed rectangle's corner when it sits in the middle
    Vec2 _unflippedOffset;  // the frame's offset from the middle, before flips
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
