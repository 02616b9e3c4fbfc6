// JewelBackground: a tile of the board: either the floor under a cell or an overlay on it
// (cover, stone, one or two layers of ice, lock).
//
//     auto* tile = JewelBackground::create();
//     tile->setBackground(1);              // the second floor picture
//     int layer = overlay->setBreak(5);    // a lock: 2, it goes over the pieces
#pragma once

#include "engine/scene/Node.h"

class JewelBackground : public engine::Node {
  public:
    static constexpr int kKindNone = 0;
    static constexpr int kKindFloor = 1;
    static constexpr int kKindOverlay = 2;
    static constexpr int kTagBreak = 6;

    static JewelBackground* create();
    bool init() override;

    void setBackground(int value);
    // Makes the tile an overlay of `value`; answers the layer it belongs to: 2 over the pieces
    // (cover, lock), 1 under them.
    int setBreak(int value);
    // Takes the overlay off after `delay`; the tile then returns to the pool.
    void destroyBreak(float delay);
    bool getProperties(int property) const;
    // The quest an overlay of `value` counts towards when it breaks (0 for none, stones).
    static int questCode(int value);

    int getKind() const { return _kind; }
    int getValue() const { return _value; }
    engine::Node* getTile() const { return _tile; }

  private:
    engine::Node* _tile = nullptr;
    int _kind = kKindNone;
    int _value = 0;
};
