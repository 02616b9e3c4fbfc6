/*
 * Limits the drawing of a node and its children to a rectangle given in the node's own space.
 * visit() turns the rectangle into world space, pushes it on the renderer's clip stack, visits the
 * subtree and pops it.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return makeAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto* node = create();
    node->setClippingRegion(clippingRegion);
    return node;
}

void ClippingRectangleNode::setClippingRegion(const Rect& region) {
    _region = region;
    markDirty();
}

void ClippingRectangleNode::setClippingEnabled(bool enabled) {
    _enabled = enabled;
    markDirty();
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentTransform,
                                  std::uint8_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (!_enabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    AffineTransform world = AffineTransform::concat(getNodeToParentTransform(), parentTransform);
    renderer.pushClip(world.applyToRect(_region));
    // Skips the whole subtree when nothing of it could show. The pop below stands outside this
    // test, so every push is matched.
    if (!renderer.isClippedAway()) {
        Node::visit(renderer, parentTransform, parentFlags);
    }
    renderer.popClip();
}

}  // namespace engine
