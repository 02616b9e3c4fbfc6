// WButtonSprite: a tappable sprite with a normal and a pressed picture and a press effect.
//
// While pressed it shows the pressed picture (or, with change frame off and reverse on, it
// toggles between its two pictures on each release) and plays its press effect, always
// relative to the scale last given with setScale. Every button of the game uses effect 7 (a
// grey tint while pressed).
//
//     auto* play = WButtonSprite::create("button/btn_play.png", "");
//     play->setEffect(WButtonSprite::kEffectTint, 1.0f);
//     play->setOnTouchFunc([this] { playEffect("sound/snd_button.mp3"); start(); });
//     menu->addChild(play);
#pragma once

#include <string>

#include "game/libs/WSprite.h"

class WButtonSprite : public WSprite {
  public:
    // The press effects; 0 and kinds above 8 do nothing.
    enum Effect {
        kEffectNone = 0,
        kEffectGrow = 1,
        kEffectShrink = 2,
        kEffectGrowBounce = 3,
        kEffectShrinkBounce = 4,
        kEffectRise = 5,
        kEffectSink = 6,
        kEffectTint = 7,
        kEffectFlip = 8,
    };
    // Effect actions run under this tag, so a new one replaces the last.
    static constexpr int kEffectTag = 999;

    static WButtonSprite* create(const std::string& normalName, const std::string& pressedName);

    void enableOneClick(bool enable) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Also the base scale the press effects return to.
    using WSprite::setScale;
    void setScale(float scale);
    float getBaseScale() const { return _baseScale; }

    // An empty pressed name uses the normal picture for both.
    void setFrame(const std::string& normalName, const std::string& pressedName, bool fromCache);
    void reverseFrame();
    bool isFrameFirst() const { return !_toggled; }
    const std::string& getNormalFrameName() const { return _normalName; }
    const std::string& getPressedFrameName() const { return _pressedName; }
    void enableChangeFrame(bool enable) { _changeFrame = enable; }
    void enableReverse(bool enable) { _reverse = enable; }
    // A factor of 1.0 picks the effect's own amount.
    void setEffect(int effect, float factor);
    int getEffect() const { return _effect; }
    float getEffectFactor() const { return _effectFactor; }

    // The pool's reset of a button given back.
    void _resetPoolContent();

  private:
    void _showFrame(const std::string& name) { WSprite::setFrame(name, _framesFromCache); }
    void _playEffect(bool pressed);
    void _shiftBy(float dy);

    std::string _normalName;
    std::string _pressedName;
    bool _framesFromCache = true;
    bool _changeFrame = true;
    bool _reverse = true;
    bool _toggled = false;
    int _effect = kEffectNone;
    float _effectFactor = 1.0f;
    float _baseScale = 1.0f;
};
