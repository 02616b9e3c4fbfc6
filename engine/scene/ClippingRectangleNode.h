// ClippingRectangleNode: draws its children only inside a rectangle of its own space (its
// axis-aligned bounds on screen when it is turned). Clips nest by intersection; where they do
// not overlap nothing of the inner one is drawn.
//
//     auto* window = engine::ClippingRectangleNode::create(engine::Rect(0, 0, 400, 300));
//     window->addChild(longList);
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
  public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region);
    const Rect& getClippingRegion() const { return _region; }
    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return _enabled; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentFlags) override;

  private:
    Rect _region;
    bool _enabled = true;
};

}  // namespace engine
