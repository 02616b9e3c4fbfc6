/*
 * Hands out text labels from the node pool and wipes them when they are given back. createWithTTF
 * sets up the text, font, size and alignment on each use, so the reset need only clear what that
 * call might leave behind, such as effects and placement.
 */
#include "game/libs/WLabel.h"

#include "engine/base/Log.h"
#include "game/libs/WPoolManager.h"

WLabel* WLabel::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                              engine::TextVAlignment vAlignment) {
    auto* label =
        static_cast<WLabel*>(WPoolManager::getInstance()->getObject(WPoolManager::kLabel));
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    return label;
}

WLabel::~WLabel() {
    engine::log("label delete");
}

void WLabel::onEnter() {
    plainOnEnter();
}

void WLabel::onExit() {
    plainOnExit();
}

void WLabel::_resetPoolContent() {
    resetContent();
    WPoolManager::resetPlacement(this);
    disableEffect();
    setString("");
}
