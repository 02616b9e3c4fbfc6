/*
 * Keeps a row of child dots in step with a page count and a selected index. Changes to the count,
 * picture or spacing go through rebuild(), which discards the children, makes new ones and ends in
 * paint(); changes to the selection, colours or opacity need paint() alone. Both rely on child i
 * being the dot of page i, so nothing else may be added as a child.
 */
#include "engine/scene/PageIndicator.h"

#include <algorithm>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

constexpr float kPlainDotRadius = 6;

}  // namespace

PageIndicator* PageIndicator::create() {
    return makeAutoreleased<PageIndicator>();
}

void PageIndicator::setPageCount(int count) {
    _count = std::max(0, count);
    // A shrinking count pulls the selection back: with index 4 selected, a count of 3 leaves 2,
    // and a count of 0 leaves 0.
    _selected = std::clamp(_selected, 0, std::max(0, _count - 1));
    rebuild();
}

void PageIndicator::setSelectedIndex(int index) {
    _selected = std::clamp(index, 0, std::max(0, _count - 1));
    paint();
}

void PageIndicator::setDotPicture(const std::string& picture) {
    _picture = picture;
    rebuild();
}

void PageIndicator::setNormalColor(const Color3B& color) {
    _normal = color;
    paint();
}

void PageIndicator::setSelectedColor(const Color3B& color) {
    _selectedColor = color;
    paint();
}

void PageIndicator::setNormalOpacity(std::uint8_t opacity) {
    _normalOpacity = opacity;
    paint();
}

void PageIndicator::setSpacing(float spacing) {
    _spacing = spacing;
    rebuild();
}

Node* PageIndicator::getDot(int index) const {
    const auto& dots = getChildren();
    return index >= 0 && static_cast<std::size_t>(index) < dots.size()
               ? dots[static_cast<std::size_t>(index)]
               : nullptr;
}

// The row is centred on the indicator's position.
void PageIndicator::rebuild() {
    removeAllChildren();
    // Five dots 23 apart start at -23 * 4 / 2 = -46 and end at 46.
    float first = -_spacing * static_cast<float>(_count - 1) / 2;
    for (int i = 0; i < _count; ++i) {
        Node* dot = nullptr;
        if (!_picture.empty()) {
            dot = Sprite::create(_picture);
        } else {
            auto* plain = DrawNode::create();
            plain->drawDot(Vec2(), kPlainDotRadius, Color4F(1, 1, 1, 1));
            dot = plain;
        }
        dot->setPosition(first + _spacing * static_cast<float>(i), 0);
        addChild(dot, 0, i);
    }
    paint();
}

void PageIndicator::paint() {
    for (int i = 0; i < _count; ++i) {
        Node* dot = getDot(i);
        bool selected = i == _selected;
        dot->setColor(selected ? _selectedColor : _normal);
        dot->setOpacity(selected ? 255 : _normalOpacity);
    }
}

}  // namespace engine
