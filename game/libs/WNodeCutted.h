// WNodeCutted: a node that draws itself and its children only inside its clip rectangle; a clip
// inside another keeps to where both overlap. With clipping off it is a plain node.
//
//     auto* window = WNodeCutted::create(engine::Rect(0, 0, 400, 300));
//     window->addChild(list);
//     window->setClippingEnabled(false);   // draws everything
#pragma once

#include "engine/scene/ClippingRectangleNode.h"

class WNodeCutted : public engine::ClippingRectangleNode {
  public:
    static WNodeCutted* create(const engine::Rect& clipRect);
};
