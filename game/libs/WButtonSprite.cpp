/*
 * Runs the press and release of a pooled, tappable sprite. Touch-down starts the press effect and
 * may show the pressed picture; release plays the effect back, settles the picture, and calls the
 * tap function only if the touch did not drag and ended on the button. Scale effects are computed
 * from the base scale recorded by setScale, not from the scale of the moment, so repeated taps
 * cannot drift.
 */
#include "game/libs/WButtonSprite.h"

#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "game/libs/WPoolManager.h"

WButtonSprite* WButtonSprite::create(const std::string& normalName,
                                     const std::string& pressedName) {
    auto* button =
        static_cast<WButtonSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::kButton));
    button->_setInArrayPool(false);
    // Passes on the button's own cache flag, which _resetPoolContent puts back to true, so a
    // reused button looks up its pictures as a new one does.
    button->setFrame(normalName, pressedName, button->_framesFromCache);
    button->registerTouch();
    return button;
}

// Clears the effect whether one click is turned on or off, so a wanted effect has to be set after
// this call.
void WButtonSprite::enableOneClick(bool enable) {
    WSprite::enableOneClick(enable);
    setEffect(kEffectNone, 1.0f);
}

void WButtonSprite::setScale(float scale) {
    _baseScale = scale;
    WSprite::setScale(scale);
}

void WButtonSprite::setFrame(const std::string& normalName, const std::string& pressedName,
                             bool fromCache) {
    _framesFromCache = fromCache;
    _normalName = normalName;
    _pressedName = pressedName.empty() ? normalName : pressedName;
    _showFrame(_normalName);
}

// Swaps the stored names themselves and leaves _toggled alone, so isFrameFirst gives the same
// answer before and after.
void WButtonSprite::reverseFrame() {
    std::swap(_normalName, _pressedName);
    _showFrame(_normalName);
}

void WButtonSprite::setEffect(int effect, float factor) {
    _effect = effect;
    _effectFactor = factor;
}

bool WButtonSprite::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    _touchStart = touch->getLocation();
    if (_ignoresTouch() || !_isTouched(_touchStart)) {
        return false;
    }
    // A one-click button does its whole tap on touch-down: the release code runs with the same
    // touch, so start and end points coincide, and false is returned because no release is
    // awaited.
    if (isOneClick()) {
        onTouchEnded(touch, event);
        return false;
    }
    if (_changeFrame) {
        _showFrame(_pressedName);
    }
    _playEffect(true);
    return true;
}

void WButtonSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    _touchEnd = touch->getLocation();
    // Comes before the ignore check, so a button that began to ignore touches while held still
    // returns to its resting scale, place or tint.
    _playEffect(false);
    if (_ignoresTouch()) {
        return;
    }
    if (_changeFrame) {
        _showFrame(_normalName);
    } else if (_reverse) {
        // A reversing button turns over on every release, inside or not.
        _showFrame(_toggled ? _normalName : _pressedName);
        _toggled = !_toggled;
    }
    if (!_isDrag() && _isTouched(_touchEnd)) {
        _runTouchFunc();
    }
}

void WButtonSprite::_shiftBy(float dy) {
    stopActionByTag(kEffectTag);
    // A plain move: the effect must not turn a button that follows its path.
    engine::Sprite::setPosition(getPosition() + engine::Vec2(0, dy));
}

void WButtonSprite::_playEffect(bool pressed) {
    const float b = _baseScale;
    const float f = _effectFactor;
    // A factor of exactly 1.0 selects the fallback. With base scale 2, kEffectGrow swells to 2.1
    // by default and to 2.4 with a factor of 1.2.
    auto amount = [f](float fallback) { return f != 1.0f ? f : fallback; };
    auto scaleTo = [](float seconds, float scale) {
        return engine::ScaleTo::create(seconds, scale);
    };
    engine::FiniteTimeAction* action = nullptr;
    switch (_effect) {
        case kEffectGrow:
            action = scaleTo(0.1f, pressed ? b * amount(1.05f) : b);
            break;
        case kEffectShrink:
            action = scaleTo(0.1f, pressed ? b * amount(0.95f) : b);
            break;
        case kEffectGrowBounce:
        case kEffectShrinkBounce: {
            bool grow = _effect == kEffectGrowBounce;
            if (pressed) {
                action = scaleTo(0.1f, b * amount(grow ? 1.05f : 0.95f));
                break;
            }
            // The release overshoots both ways before settling. For kEffectGrowBounce at base
            // scale 1 and factor 1, the steps are 0.8075, 1.045, 0.9025 and then exactly 1.
            const float d = amount(grow ? 0.95f : 1.05f);
            const float first = grow ? 0.85f : 1.15f;
            const float second = grow ? 1.1f : 0.9f;
            const float third = grow ? 0.95f : 1.05f;
            action = engine::Sequence::create({scaleTo(0.1f, b * d * first),
                                               scaleTo(0.08f, b * d * second),
                                               scaleTo(0.06f, b * d * third), scaleTo(0.03f, b)});
            break;
        }
        case kEffectRise:
        case kEffectSink: {
            float shift = (f != 1.0f ? f : 0.1f) * getContentSize().height;
            // Release moves opposite to press by the same shift, which cancels out only if the
            // effect, factor and content height stay unchanged while the button is held.
            bool up = (_effect == kEffectRise) == pressed;
            _shiftBy(up ? shift : -shift);
            return;
        }
        case kEffectTint:
            action = pressed ? engine::TintTo::create(0.1f, 166, 166, 166)
                             : engine::TintTo::create(0.1f, 255, 255, 255);
            break;
        case kEffectFlip:
            action = engine::RotateTo::create(
                0.1f, pressed ? engine::Vec3(0, 180, 0) : engine::Vec3(0, 0, 0));
            break;
        default:
            return;
    }
    runTaggedAction(kEffectTag, action);
}

void WButtonSprite::_resetPoolContent() {
    resetContent();
    unregisterTouch();
    _resetWidgetState();
    _normalName.clear();
    _pressedName.clear();
    _framesFromCache = true;
    _changeFrame = true;
    _reverse = true;
    _toggled = false;
    _effect = kEffectNone;
    _effectFactor = 1.0f;
    _baseScale = 1.0f;
    registerTouch();
    setVisible(true);
}
