/*
 * Draws a rectangle of one colour as a single blended quad. The Node base holds the colour,
 * opacity and content size, so tinting, fading and resizing go through its ordinary setters. The
 * factories run init() first, giving a transparent layer of window size, and initWithColor() then
 * overwrites those values.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/LocalGeometry.h"

namespace engine {

LayerColor* LayerColor::create() {
    return makeAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = create();
    layer->initWithColor(color);
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = create();
    layer->initWithColor(color, width, height);
    return layer;
}

bool LayerColor::init() {
    Node::init();
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The window size is read once, here; a later change of it does not resize the layer.
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // With the anchor ignored, the position places the rectangle's (0, 0) corner.
    setIgnoreAnchorPointForPosition(true);
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    _blend = BlendMode::Normal;
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::setBlendMode(BlendMode mode) {
    _blend = mode;
    markDirty();
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    const Size& size = getContentSize();
    if (size.isEmpty()) {
        return;
    }
    // The displayed values include what a cascading parent passes down: alpha 160 under a parent
    // shown at 128 draws at 160 * 128 / 255 = 80.
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    auto corner = [&](float x, float y) { return Vertex{x, y, 0, 0, color}; };
    LocalGeometry shape;
    shape.addQuad(corner(0, 0), corner(size.width, 0), corner(0, size.height),
                  corner(size.width, size.height));
    shape.draw(renderer, worldTransform, nullptr, _blend);
}

}  // namespace engine
