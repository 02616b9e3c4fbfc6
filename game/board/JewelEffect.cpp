/*
 * Builds a burst of shard sprites as children of one node, each with its own timed action. create
 * places the node first and then starts the burst, so the shards fly relative to that position.
 * Delays count from creation.
 */
#include "game/board/JewelEffect.h"

#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelTypes.h"

JewelEffect* JewelEffect::create(int effectType, const engine::Vec2& position, float delay) {
    auto* effect = engine::makeAutoreleased<JewelEffect>();
    effect->setPosition(position);
    effect->_burst(effectType, delay);
    return effect;
}

void JewelEffect::_burst(int effectType, float delay) {
    std::vector<std::string> shards;
    for (int i = 1; i <= 6; ++i) {
        // A lock draws six shards at random from pictures 2 and 3 and adds picture 1 once, seven
        // in all. Any other type uses the ice pictures 1 to 6 once each.
        if (effectType == EFFECT_LOCK) {
            shards.push_back("effect/lock_0" + std::to_string(engine::lookRandom(2, 3)) + ".png");
        } else {
            shards.push_back("effect/ice_0" + std::to_string(i) + ".png");
        }
    }
    if (effectType == EFFECT_LOCK) {
        shards.push_back("effect/lock_01.png");
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const std::string& frame : shards) {
        engine::Node* shard = JewelArt::sprite(frame);
        // Hidden until its own wait is over, so nothing shows during the delay.
        shard->setVisible(false);
        // The cast makes the division a float one: the extra wait is 0 or 0.1 seconds.
        const float wait = static_cast<float>(engine::lookRandom(0, 1)) / 10 + delay;
        // With a visible width of 600 the sideways travel lies between -250 and 350.
        const float across = engine::lookRandomFloat(-visible.width / 2, visible.width / 2) + 50;
        const engine::Vec2 fall(across, -visible.height / 2);
        shard->runAction(engine::Sequence::create(
            {engine::DelayTime::create(wait), engine::Show::create(),
             engine::Spawn::create({engine::JumpBy::create(0.5f, fall, visible.height / 4, 1),
                                    engine::FadeOut::create(0.5f)}),
             engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
        addChild(shard);
    }
    runAction(
        engine::Sequence::create({engine::DelayTime::create(delay + 0.4f),
                                  engine::CallFunc::create([this] { JewelArt::recycle(this); })}));
}
