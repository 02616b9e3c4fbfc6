/*
 * Builds the sprites, frame animations, labels and particle trails of the jewels, and hands used
 * nodes back to the pool. Callers get plain engine nodes, so the W classes behind them stay inside
 * these functions.
 */
#include "game/board/JewelArt.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/scene/ParticleSystem.h"
#include "game/libs/WLabel.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"

engine::Node* JewelArt::sprite(const std::string& frame) {
    WSprite* sprite = WSprite::create(frame);
    sprite->setCascadeOpacityEnabled(true);
    return sprite;
}

void JewelArt::setFrame(engine::Node* sprite, const std::string& frame) {
    // A null pointer or a node that is no WSprite fails the cast and is left as it is.
    if (auto* picture = dynamic_cast<WSprite*>(sprite)) {
        picture->setFrame(frame);
    }
}

engine::ActionInterval* JewelArt::frames(const std::string& format, int first, int last,
                                         float perFrame) {
    return WSupport::createAnimateFrom(format, first, last, perFrame, true);
}

engine::Node* JewelArt::label(const std::string& text, const std::string& font, float size,
                              const engine::Color3B& colour) {
    WLabel* label = WLabel::createWithTTF(text, font, size);
    label->setColor(colour);
    return label;
}

engine::Node* JewelArt::addTrail(engine::Node* carrier, const engine::ParticleConfig& config,
                                 const std::string& particleFile, bool thinned) {
    auto* trail = engine::ParticleSystem::createWithConfig(config, particleFile);
    if (thinned) {
        // Divides the rate of this trail alone; the shared config stays at full strength for other
        // trails.
        trail->setEmissionRate(trail->getConfig().emissionRate / JewelArt::kThinning);
    }
    trail->setPositionType(engine::ParticleSystem::PositionType::Free);
    // Sits at the carrier's anchor point, not at its origin.
    trail->setPosition(carrier->getAnchorPointInPoints());
    carrier->addChild(trail, -1);
    return trail;
}

void JewelArt::recycle(engine::Node* node) {
    // Null is accepted, so callers may recycle a node they never made.
    if (node) {
        WPoolManager::getInstance()->privateCleanObject(node);
    }
}
