// JewelArt: where the board's views get their pictures, frame animations and labels, and where
// they give them back. Every sprite the board shows comes from the node pool and returns to it.
//
//     engine::Node* marker = JewelArt::sprite("ingame/img_arrow_2.png");
//     marker->runAction(JewelArt::frames("fx/fx_blue_%d.png", 1, 6, 0.1f));
//     JewelArt::recycle(marker);
#pragma once

#include <string>

#include "engine/base/Color.h"

namespace engine {
class Node;
class ActionInterval;
struct ParticleConfig;
}  // namespace engine

class JewelArt {
  public:
    // With reduced motion a burst or trail lets go of one particle in this many.
    static constexpr int kThinning = 3;

    static engine::Node* sprite(const std::string& frame);
    // Changes the picture a sprite made by sprite() shows.
    static void setFrame(engine::Node* sprite, const std::string& frame);
    // One pass over the frames format % first ... format % last, `perFrame` seconds each.
    static engine::ActionInterval* frames(const std::string& format, int first, int last,
                                          float perFrame);
    static engine::Node* label(const std::string& text, const std::string& font, float size,
                               const engine::Color3B& colour);
    // Hangs a particle trail (a particle file) at `carrier`'s anchor: its particles stay where
    // they were let go, so a moving carrier leaves them behind. It goes when the carrier does.
    // A thinned trail (reduced motion) lets a third of the particles go. `trail` is what the
    // particle file describes (engine::ParticleSystem::readFile), read once for an effect's
    // trails.
    static engine::Node* addTrail(engine::Node* carrier, const engine::ParticleConfig& trail,
                                  const std::string& particleFile, bool thinned);
    // Gives a node and every pooled node inside it back to the pool and takes it off the stage.
    static void recycle(engine::Node* node);
};
