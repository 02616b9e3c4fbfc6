/*
 * Shows one board tile through a single child sprite whose picture is swapped as the tile's role
 * changes. setBackground and setBreak each set the kind and value together, and destroyBreak and
 * getProperties decide by that pair. A tile made by create has no role until one of the two
 * setters runs.
 */
#include "game/board/JewelBackground.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelTypes.h"

JewelBackground* JewelBackground::create() {
    return engine::makeAutoreleased<JewelBackground>();
}

bool JewelBackground::init() {
    if (!Node::init()) {
        return false;
    }
    _tile = JewelArt::sprite("ingame/tile_1.png");
    addChild(_tile);
    return true;
}

void JewelBackground::setBackground(int value) {
    _kind = kKindFloor;
    _value = value;
    JewelArt::setFrame(_tile, value == 0 ? "ingame/tile_1.png" : "ingame/tile_2.png");
}

int JewelBackground::setBreak(int value) {
    _kind = kKindOverlay;
    _value = value;
    // Indexed by overlay value; entry 0 is a placeholder, since the range check below keeps it
    // from being used.
    static const char* const kPictures[] = {"",
                                            "ingame/img_items_bg_1.png",
                                            "ingame/img_items_bg_2.png",
                                            "ingame/img_items_bg_3.png",
                                            "ingame/img_items_bg_3.png",
                                            "ingame/img_items_lock.png"};
    // Any value outside cover to lock hides the sprite but is still stored.
    _tile->setVisible(value >= OVERLAY_COVER && value <= OVERLAY_LOCK);
    if (value >= OVERLAY_COVER && value <= OVERLAY_LOCK) {
        JewelArt::setFrame(_tile, kPictures[value]);
    }
    return value == OVERLAY_COVER || value == OVERLAY_LOCK ? 2 : 1;
}

void JewelBackground::destroyBreak(float delay) {
    // A second call replaces the pending removal, so the tile is recycled once, on the latest
    // delay.
    stopActionByTag(kTagBreak);
    if (_kind != kKindOverlay) {
        return;
    }
    // A stone gets no fade; it just disappears when the tile is recycled.
    if (_value == OVERLAY_COVER || _value == OVERLAY_ICE || _value == OVERLAY_ICE_TWO ||
        _value == OVERLAY_LOCK) {
        _tile->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::Spawn::create(
                 {engine::FadeOut::create(0.2f), engine::ScaleTo::create(0.2f, 2.0f)})}));
    }
    // The 0.2 seconds match the fade above: with a delay of 0.5 the sprite fades from 0.5 to 0.7
    // and the tile is recycled at 0.7.
    runTaggedAction(
        kTagBreak,
        engine::Sequence::create({engine::DelayTime::create(delay + 0.2f),
                                  engine::CallFunc::create([this] { JewelArt::recycle(this); })}));
}

bool JewelBackground::getProperties(int property) const {
    if (property != PROPERTY_TOUCH) {
        return false;
    }
    // A floor tile never blocks a touch; an overlay from cover to lock does.
    return !(_kind == kKindOverlay && _value >= OVERLAY_COVER && _value <= OVERLAY_LOCK);
}

int JewelBackground::questCode(int value) {
    switch (value) {
        case OVERLAY_COVER:
            return QUEST_COVER;
        case OVERLAY_ICE:
        case OVERLAY_ICE_TWO:
            return QUEST_ICE;
        case OVERLAY_LOCK:
            return QUEST_LOCK;
        default:
            return 0;
    }
}
