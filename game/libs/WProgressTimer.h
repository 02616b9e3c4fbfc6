// WProgressTimer: a progress bar or radial timer taken from the node pool, showing a pooled
// sprite.
//
//     auto* bar = WProgressTimer::create("ingame/time_bar.png");
//     bar->setType(engine::ProgressTimer::Type::Bar);
//     bar->setPercentage(60);
#pragma once

#include <string>

#include "engine/scene/ProgressTimer.h"

class WProgressTimer : public engine::ProgressTimer {
  public:
    static WProgressTimer* create(engine::Sprite* sprite);
    static WProgressTimer* create(const std::string& imageName);

    // The pool's reset of a bar given back.
    void _resetPoolContent();
};
