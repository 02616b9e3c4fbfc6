/*
 * Draws an integer as a row of child sprites, one per digit. Initialisation loads the digit frames
 * first, then setNumber adjusts the number of sprites, assigns their frames and lays them out.
 * Colour and visibility are copied to each digit, both when they change and when the number does.
 */
#include "game/libs/WNumberSprite.h"

#include <algorithm>
#include <cstdlib>

#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WNameFormat.h"
#include "game/libs/WSupport.h"

WNumberSprite* WNumberSprite::create(const std::string& format, int number) {
    auto* sprite = engine::makeAutoreleased<WNumberSprite>();
    sprite->initWithFormat(format, number);
    return sprite;
}

bool WNumberSprite::initWithFormat(const std::string& format, int number) {
    _format = format;
    // Frames after the first missing picture are not loaded, and setNumber checks for null before
    // using one.
    for (int digit = 0; digit < 10; ++digit) {
        std::string name = WNameFormat::fill(format, digit);
        if (name.empty() || !WSupport::checkTextureCache(name, true)) {
            break;
        }
        _digitFrames[static_cast<std::size_t>(digit)] =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    setNumber(number);
    return true;
}

void WNumberSprite::setNumber(int number) {
    // _shown lets the first call through even for 0, which is also the initial value of _number.
    if (_shown && number == _number) {
        return;
    }
    _shown = true;
    _number = number;
    std::string text = std::to_string(number);
    // Digits index the frame array by their distance from '0', so a minus sign left in would index
    // outside it; -25 is drawn as 25.
    std::erase(text, '-');  // there is no minus picture

    // Sprites are reused, and only the difference in length is removed or added at the end.
    while (_digits.size() > text.size()) {
        removeChild(_digits.back().get(), true);
        _digits.pop_back();
    }
    while (_digits.size() < text.size()) {
        engine::RefPtr<engine::Sprite> digit(engine::Sprite::create());
        addChild(digit.get());
        _digits.push_back(digit);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        engine::Sprite* digit = _digits[i].get();
        if (engine::SpriteFrame* frame =
                _digitFrames[static_cast<std::size_t>(text[i] - '0')].get()) {
            digit->setSpriteFrame(frame);
        }
        // New sprites have not received the node's earlier colour and visibility settings, so they
        // are applied here.
        digit->setColor(getColor());
        digit->setVisible(isVisible());
    }
    _layout();
}

void WNumberSprite::_layout() {
    float width = 0;
    float height = 0;
    for (const auto& digit : _digits) {
        width += digit->getContentSize().width;
        height = std::max(height, digit->getContentSize().height);
    }
    setContentSize(engine::Size(width, height));
    float centre = 0;
    float previousWidth = 0;
    for (std::size_t i = 0; i < _digits.size(); ++i) {
        float own = _digits[i]->getContentSize().width;
        // Neighbouring centres lie half of each width apart. Widths 10, 20 and 10 total 40 and
        // give centres -15, 0 and 15, so the row is centred on the node even with uneven digits.
        centre = i == 0 ? -width / 2 + own / 2 : centre + previousWidth / 2 + own / 2;
        _digits[i]->setPosition(engine::Vec2(centre, 0));
        previousWidth = own;
    }
}

void WNumberSprite::setColor(const engine::Color3B& color) {
    engine::Node::setColor(color);
    for (const auto& digit : _digits) {
        digit->setColor(color);
    }
}

void WNumberSprite::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    for (const auto& digit : _digits) {
        digit->setVisible(visible);
    }
}
