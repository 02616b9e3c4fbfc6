// BlurSprite: a picture drawn blurred. Each point averages the picture around it, out to the
// blur radius (in texels) in steps of radius / sample count, weighting each sample by
// (r - |x|)(r - |y|). The blurred picture is computed once per change of radius or sample
// count, not every frame. A radius of 0 or a sample count of 1 or less shows the plain picture.
//
//     auto* backdrop = BlurSprite::create("bg/home.png");
//     backdrop->setBlurRadius(6);
//     backdrop->setBlurSampleNum(4);
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

class BlurSprite : public engine::Sprite {
  public:
    static BlurSprite* create(const std::string& imageName);

    void setBlurRadius(float radius);
    void setBlurSampleNum(float sampleNum);
    float getBlurRadius() const { return _blurRadius; }
    float getBlurSampleNum() const { return _sampleNum; }
    // The picture's size in pixels.
    engine::Size getResolution() const;

    // The box-weighted blur of a whole picture; nullptr for a missing one.
    static engine::Texture2D* blurTexture(const engine::Texture2D* source, float radius,
                                          float sampleNum);

  private:
    void _applyBlur();

    engine::RefPtr<engine::SpriteFrame> _plainFrame;
    float _blurRadius = 0;
    float _sampleNum = 7;
};
