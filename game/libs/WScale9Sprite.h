// WScale9Sprite: a nine-slice panel made from a picture of the frame cache.
//
//     auto* panel = WScale9Sprite::create("ingame/box_level.png");
//     panel->setPreferredSize(engine::Size(300, 90));
#pragma once

#include <string>

#include "engine/scene/Scale9Sprite.h"

class WScale9Sprite : public engine::Scale9Sprite {
  public:
    // An empty panel when the picture cannot be loaded.
    static WScale9Sprite* create(const std::string& imageName);
};
