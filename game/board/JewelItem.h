// JewelItem: one piece on the board: its cell record, what kind of piece it is (plain,
// special, collectable, iced), its pictures and idle animation, and its movements.
//
// The board owns the rules; a piece only remembers its state and draws it. Every movement runs
// under action tag 1, so a new movement replaces the one under way.
//
//     auto* piece = JewelItem::create();
//     piece->setInformation(Jewel_Main_Struct{2, 0, JEWEL_RED});
//     piece->dropTo(cell, board->_getPositionByStruct(cell), 0.2f);
#pragma once

#include <optional>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "game/board/JewelTypes.h"

class JewelItem : public engine::Node {
  public:
    // Action tags on a piece.
    static constexpr int kTagMove = 1;
    static constexpr int kTagKind = 2;
    static constexpr int kTagFade = 3;
    static constexpr int kTagSquash = 4;
    static constexpr int kTagDestroy = 5;
    static constexpr int kTagIce = 6;
    // The still picture's idle blink, on the picture itself.
    static constexpr int kTagIdle = 7;

    static JewelItem* create();
    bool init() override;

    virtual int getPriorityLevel() const { return _priorityLevel; }
    virtual void setPriorityLevel(int level) { _priorityLevel = level; }
    virtual int getSelectLevel() const { return _selectLevel; }
    virtual void setSelectLevel(int level) { _selectLevel = level; }
    virtual int getLifeNumber() const { return _lifeNumber; }
    virtual int getLifeType() const { return _lifeType; }

    const Jewel_Main_Struct& getInformation() const { return _information; }
    int getDestroyType() const { return _destroyType; }
    void setInformation(const Jewel_Main_Struct& information);
    // Reduced motion: no idle blink, no squash on landing, no jump for a butterfly's arrival,
    // no push of a shock wave, a thinner halo. Turned on, a blink or squash under way stops.
    void setReducedMotion(bool reduced);

    bool getProperties(int property) const;
    void setProperties(int property, bool on);

    bool isButterfly() const { return _butterfly; }
    bool isBoomber() const { return _boomber; }
    bool isClock() const { return _clock; }
    bool isScient() const { return _scient; }
    bool hasIce() const { return _lifeType != 0 && _lifeNumber > 0; }
    bool isNavigating() const { return _navigating; }

    // Movements to a cell; each first takes the cell's position as the piece's own.
    void swapTo(const Jewel_Main_Struct& cell, const engine::Vec2& position, float duration);
    void moveTo(const Jewel_Main_Struct& cell, const engine::Vec2& position, float duration);
    void dropTo(const Jewel_Main_Struct& cell, const engine::Vec2& position, float duration);
    void navigationTo(const Jewel_Main_Struct& cell, const engine::Vec2& position, float duration);
    void fadeTo(float duration);
    // A shuffle's flight: after `delay` the piece rises above the others (`flightOrder`), flies
    // to the cell and settles at `restOrder`.
    void flyTo(const Jewel_Main_Struct& cell, const engine::Vec2& position, float delay,
               float duration, int flightOrder, int restOrder);

    // A colour special about to fire glows with its charge animation.
    void playCharge();
    // The shock wave of two colour specials: pushed by `offset` after `delay`, then back.
    void pushOut(const engine::Vec2& offset, float delay);

    void setUpToSpecial(float delay, int destroyType);
    void removeSpecial(float delay);
    void setUpToBoomber(float delay);
    void setUpToClock(float delay);
    void setUpToScient(float delay);
    void setUpToButterfly(float delay);
    void setLife(int lifeType, int lives, float delay);

    engine::Node* getBody() const { return _body; }
    engine::Node* getPicture() const { return _picture; }

  private:
    struct Fall {
        engine::Vec2 position;
        float duration = 0;
    };

    void _takeCell(const Jewel_Main_Struct& cell);
    void _fall(const engine::Vec2& position, float duration);
    void _showPicture(const std::string& frame);
    void _startIdle();
    void _showSpecialMarker();
    void _showClock();
    void _showScient();
    void _showButterfly();
    void _showIce();
    // Lets a marker go: it grows and fades over `duration`, then returns to the pool.
    static void _dropMarker(engine::Node* marker, float duration);

    Jewel_Main_Struct _information;
    int _destroyType = DESTROY_NONE;
    int _priorityLevel = 0;
    int _selectLevel = 0;
    int _lifeNumber = -1;
    int _lifeType = 0;
    engine::Node* _picture = nullptr;
    engine::Node* _selection = nullptr;
    engine::Node* _hint = nullptr;
    engine::Node* _specialMarker = nullptr;
    engine::Node* _clockFace = nullptr;
    engine::Node* _scientPicture = nullptr;
    engine::Node* _butterflyParticles = nullptr;
    engine::Node* _body = nullptr;
    engine::Node* _ice = nullptr;
    engine::Node* _iceSecond = nullptr;
    bool _butterfly = false;
    bool _boomber = false;
    bool _clock = false;
    bool _scient = false;
    bool _navigating = false;
    bool _reducedMotion = false;
    // A fall asked for during a slide, started when the slide ends.
    std::optional<Fall> _pendingFall;
};
