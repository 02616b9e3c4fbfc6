// Scale9Sprite: a nine-slice panel. The picture is cut by its cap insets into corners (drawn at
// their own size), edges (stretched along one axis) and a centre (stretched both ways), so a
// small panel picture frames any preferred size. Without insets the middle third stretches.
//
//     auto* box = engine::Scale9Sprite::create("ingame/box_level.png");
//     box->setCapInsets(engine::Rect(20, 20, 10, 10));   // from the picture's top-left corner
//     box->setPreferredSize(engine::Size(300, 90));
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
  public:
    static Scale9Sprite* create();
    // An empty panel (never nullptr) when the picture or frame is missing.
    static Scale9Sprite* create(const std::string& filename);
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Keeps the current preferred size (the frame's size for a fresh panel).
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    // The centre slice, in frame pixels measured from the frame's top-left corner.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float inset);
    void setInsetRight(float inset);
    void setInsetTop(float inset);
    void setInsetBottom(float inset);
    float getInsetLeft() const;
    float getInsetRight() const;
    float getInsetTop() const;
    float getInsetBottom() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const;
    void setBlendMode(BlendMode mode);

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void resetContent() override;

  private:
    Rect effectiveInsets() const;

    RefPtr<SpriteFrame> _frame;
    Rect _capInsets;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
