/*
 * Builds the robot as one node with four sprites that fade in, and later sends it upwards while
 * they fade out. The sprite pointers kept in _parts link the two halves: setType fills the map for
 * a robot, and destroyObject walks it.
 */
#include "game/board/JewelObject.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelTypes.h"

JewelObject* JewelObject::create() {
    return engine::makeAutoreleased<JewelObject>();
}

void JewelObject::setType(int type) {
    _type = type;
    if (type != OBJECT_ROBOT) {
        return;
    }
    // One sprite of the robot. The two arms mirror each other: their anchor x values, 0.3137 and
    // 0.6863, add up to 1, and their x offsets and rotations differ in sign, so a change to one
    // arm needs its counterpart in the other.
    struct Part {
        const char* frame;
        int order;
        engine::Vec2 anchor;
        engine::Vec2 position;
        float rotation;
    };
    // The decoration is the robot's base: the body sits 170 above it, the arms hang beside.
    const Part parts[] = {
        {"ingame/item_robo.png", 2, {0.5f, 0.5f}, {0, 65 + 170}, 0},
        {"ingame/robo_decor1.png", 0, {0.5f, 0}, {0, 65}, 0},
        {"ingame/robo_decor_left.png", 1, {0.3137f, 0.8132f}, {-25, 70}, 30},
        {"ingame/robo_decor_right.png", 1, {0.6863f, 0.8132f}, {25, 70}, -30},
    };
    int index = 0;
    for (const Part& part : parts) {
        engine::Node* sprite = JewelArt::sprite(part.frame);
        sprite->setAnchorPoint(part.anchor);
        sprite->setPosition(part.position);
        sprite->setRotation(part.rotation);
        sprite->setOpacity(0);
        sprite->runAction(engine::FadeIn::create(0.2f));
        addChild(sprite, part.order);
        _parts[index++] = sprite;
    }
}

void JewelObject::destroyObject(float duration) {
    // The sprites fade over the same duration as the rise, and recycling is the last step of the
    // sequence, so the node goes back only after the movement.
    for (auto& [index, part] : _parts) {
        part->runAction(engine::FadeOut::create(duration));
    }
    runAction(
        engine::Sequence::create({engine::MoveBy::create(duration, engine::Vec2(0, 200)),
                                  engine::CallFunc::create([this] { JewelArt::recycle(this); })}));
}

void JewelObject::playAction(float duration, const engine::Vec2& position) {
    (void)duration;
    (void)position;
}
