/*
 * Creates an autoreleased node with its clipping rectangle already set.
 */
#include "game/libs/WNodeCutted.h"

WNodeCutted* WNodeCutted::create(const engine::Rect& clipRect) {
    auto* node = engine::makeAutoreleased<WNodeCutted>();
    node->setClippingRegion(clipRect);
    return node;
}
