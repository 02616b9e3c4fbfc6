/*
 * Builds a panel from a named frame, which is looked up only after checkTextureCache succeeds;
 * otherwise the panel is returned without one.
 */
#include "game/libs/WScale9Sprite.h"

#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WSupport.h"

WScale9Sprite* WScale9Sprite::create(const std::string& imageName) {
    auto* panel = engine::makeAutoreleased<WScale9Sprite>();
    if (WSupport::checkTextureCache(imageName, true)) {
        panel->initWithSpriteFrame(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageName));
    }
    return panel;
}
