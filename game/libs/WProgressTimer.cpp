/*
 * Takes progress bars from the pool and fits them with a sprite.
 */
#include "game/libs/WProgressTimer.h"

#include "game/libs/WPoolManager.h"
#include "game/libs/WSprite.h"

WProgressTimer* WProgressTimer::create(engine::Sprite* sprite) {
    // The cast relies on the pool listing only WProgressTimer objects under this kind.
    auto* timer = static_cast<WProgressTimer*>(
        WPoolManager::getInstance()->getObject(WPoolManager::kProgressTimer));
    timer->initWithSprite(sprite);
    return timer;
}

WProgressTimer* WProgressTimer::create(const std::string& imageName) {
    return create(WSprite::create(imageName));
}

void WProgressTimer::_resetPoolContent() {
    WPoolManager::resetPlacement(this);
    // When addObject runs this, the previous sprite has already been given back, so the bar needs
    // another.
    setSprite(WSprite::create(""));
}
