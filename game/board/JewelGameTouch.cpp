// The board's touch handling: which piece lies under a finger, and how taps and drags become a
// selection or a swap. The board follows one finger at a time; a drag swaps only once it has
// really travelled, so a press that wobbles near a cell's edge stays a tap.
#include <cmath>

#include "engine/core/Touch.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"

namespace {
constexpr float kHalfCell = jewel::kCellSize / 2;
// How far a finger travels before its touch counts as a drag.
constexpr float kDragSlop = jewel::kCellSize / 4;
}  // namespace

JewelItem* JewelGame::_getItemsFromPosition(const engine::Vec2& position) const {
    const float halfWidth = static_cast<float>(_width) * kHalfCell;
    const float halfHeight = static_cast<float>(_height) * kHalfCell;
    if (position.x < -halfWidth || position.x > halfWidth || position.y < -halfHeight ||
        position.y > halfHeight) {
        return nullptr;
    }
    const auto x = static_cast<int>(position.x / jewel::kCellSize + static_cast<float>(_width) / 2);
    const auto y =
        static_cast<int>(position.y / jewel::kCellSize + static_cast<float>(_height) / 2);
    return _matrixItem.get(x, y);
}

bool JewelGame::_isDrag(const engine::Vec2& position) const {
    const engine::Vec2 travelled = position - _heldTouch.start;
    return std::hypot(travelled.x, travelled.y) >= kDragSlop;
}

bool JewelGame::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A second finger would take over the selection under the first one's drag.
    if (!_canTouch || _heldTouch.id >= 0) {
        return false;
    }
    const engine::Vec2 position = convertToNodeSpace(touch->getLocation());
    JewelItem* item = _getItemsFromPosition(position);
    if (!item || !_isCanTouch(item->getInformation())) {
        return false;
    }
    _heldTouch = HeldTouch{touch->getId(), position, false};
    if (item->getProperties(PROPERTY_SELECT)) {
        // Pressed again: a tap lets it go on release, a drag still drags it.
        _heldTouch.releaseDeselects = true;
        return true;
    }
    if (JewelItem* selected = _matrixItem.get(_selectStruct.x, _selectStruct.y)) {
        selected->setProperties(PROPERTY_SELECT, false);
        if (_isCheckCanMove(_selectStruct, item->getInformation())) {
            _swapTwoItem(_selectStruct, item->getInformation(), true);
            _enableTouch(false);
            _selectStruct.clear();
            return true;
        }
    }
    _selectStruct = item->getInformation();
    item->setProperties(PROPERTY_SELECT, true);
    return true;
}

void JewelGame::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // A finger still down when input went off must not start a second move over the cascade.
    if (touch->getId() != _heldTouch.id || !_canTouch) {
        return;
    }
    const engine::Vec2 position = convertToNodeSpace(touch->getLocation());
    if (!_isDrag(position)) {
        return;
    }
    _heldTouch.releaseDeselects = false;
    JewelItem* item = _getItemsFromPosition(position);
    if (!item || !_isCanTouch(item->getInformation()) ||
        !_isCheckCanMove(_selectStruct, item->getInformation())) {
        return;
    }
    _swapTwoItem(_selectStruct, item->getInformation(), true);
    _enableTouch(false);
    _selectStruct.clear();
}

void JewelGame::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (touch->getId() != _heldTouch.id) {
        return;
    }
    if (_heldTouch.releaseDeselects) {
        if (JewelItem* selected = _matrixItem.get(_selectStruct.x, _selectStruct.y)) {
            selected->setProperties(PROPERTY_SELECT, false);
        }
        _selectStruct.clear();
    }
    _heldTouch = HeldTouch{};
}
