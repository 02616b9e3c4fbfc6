// JewelGame: the board. It owns the grid of pieces, the floor and the overlays, runs every rule
// of a move (swap, matching, specials, falls, slides, refills, the end of a move) as a chain of
// delayed actions on itself, and tells the game scene what happened through its callback slots.
// The game scene commands it only through sendAction, setEndGamed, unlockType and pause/resume.
//
//     auto* board = JewelGame::create();
//     board->setGameConfig(CONFIG_SHUFFLE, 1);
//     board->createMatrix(8, 8);
//     board->startGame();
//     board->callbackAddScore = [](int points) { ... };
//     scene->addChild(board);
//
// Time in a move only passes through actions under two tags: kTagCascade for the next step of
// the move, kTagSide for work at its end. Pausing the board freezes a whole game.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Node.h"
#include "game/board/JewelMatcher.h"
#include "game/board/JewelMoveSearch.h"
#include "game/board/JewelScoring.h"
#include "game/board/JewelSlidePlanner.h"
#include "game/board/JewelTypes.h"
#include "game/level/MapConfig.h"

namespace engine {
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace engine

class JewelItem;
class JewelBackground;

class JewelGame : public engine::Node {
  public:
    static constexpr int kTagCascade = 1;
    static constexpr int kTagSide = 2;
    // More than this many draws for one cell and the fill accepts the line it has: with fewer
    // than three colours a line-free fill may not exist.
    static constexpr int kMaxFillDraws = 32;
    // Steps with lines in one move before the move ends with the lines left standing: a board
    // of one or two colours refills into new lines for ever. Boards of three colours or more
    // settle long before.
    static constexpr int kMaxCascadeSteps = 20;
    // The largest board: the screen holds no wider one, and the rules' tie order is fixed only
    // for the crosses that fit it.
    static constexpr int kMaxWidth = 8;
    static constexpr int kMaxHeight = 10;

    static JewelGame* create();
    bool init() override;

    // --- callback slots, filled by the game scene once the board is started ---
    std::function<void(bool)> callbackEnableWarning;
    std::function<void(JewelItem*, float)> callbackCatchButterfly;
    std::function<void(JewelItem*, float)> callbackEndGameButterfly;
    std::function<void()> callbackEndGameNormal;
    std::function<void()> callbackEndGameCheckQuest;
    std::function<void(int)> callbackAddScore;
    std::function<void(int, float, int)> callbackSubQuest;
    std::function<void(const std::string&, float)> callbackPlaySound;
    std::function<void(int, float)> callbackEnableShuffle;
    std::function<void(int)> callbackActionGameType;
    std::function<void()> callbackAddMoved;
    std::function<void()> callbackAddTimer;
    std::function<void(JewelItem*, float)> callbackAddScient;
    std::function<void(int)> callbackAddSpecial;
    std::function<void(Jewel_Main_Struct)> callbackEffectUpSpecial;

    // --- state ---
    virtual int getWidth() const { return _width; }
    virtual int getHeight() const { return _height; }
    virtual bool getEndGamed() const { return _endGamed; }
    virtual void setEndGamed(bool ended) { _endGamed = ended; }
    virtual bool getCanTouch() const { return _canTouch; }
    virtual void setCanTouch(bool on) { _canTouch = on; }
    const MapConfig& getMapConfig() const { return _mapConfig; }
    const JewelScoring& getScoring() const { return _scoring; }
    int getCurrentType() const { return _currentType; }
    const std::vector<int>& getListType() const { return _listType; }
    JewelItem* getItem(int x, int y) const { return _matrixItem.get(x, y); }
    JewelBackground* getBackground(int x, int y) const { return _matrixBackground.get(x, y); }
    JewelBackground* getBreak(int x, int y) const { return _matrixBreak.get(x, y); }
    int getBlock(int x, int y) const { return _matrixBlock.get(x, y); }
    engine::Node* getLayerItem() const { return _layerItem; }
    engine::Node* getLayerEffect() const { return _layerEffect; }
    engine::Node* getLayerBreak() const { return _layerBreak; }
    engine::Node* getLayerBackground() const { return _layerBackground; }
    engine::Node* getLayerTop() const { return _layerTop; }
    // Colours the next new pieces take, in order, before the random ones: how a designer or a
    // test replays a board exactly.
    void queueRefillTypes(const std::vector<int>& types);

    // --- construction ---
    // The player's reduced motion, told once as the board starts: every piece it makes stands
    // still between moves and lands without a squash, and its bursts are thinned. Pieces on the
    // board already stop their blinks. Only looks change, never a rule or a time.
    void setReducedMotion(bool reduced);
    bool reducedMotion() const { return _reducedMotion; }
    void setGameConfig(int key, int value);
    int getGameConfig(int key) const;
    // A board larger than kMaxWidth x kMaxHeight is refused with one log line: it gets no
    // cells, holds nothing and reports nothing.
    void createMatrix(int width, int height);
    void createWithMap(const std::string& path);
    void startGame();
    void readConfigMore(MapConfig config, int fromMap);
    void unlockType(int type);
    int getRandomType();
    JewelSnapshot getRandomMatrix();
    void _resetMapCheck();
    // Replaces the piece at a cell (none for type 0); used to lay out a board exactly.
    JewelItem* _putItem(int x, int y, int type);

    // --- the game scene's commands ---
    int sendAction(int action);
    void playSound(const std::string& file, float delay);
    void pause() override;
    void resume() override;

    // --- geometry and snapshots ---
    engine::Vec2 _getPositionByXY(int x, int y) const;
    engine::Vec2 _getPositionByStruct(const Jewel_Main_Struct& cell) const;
    JewelSnapshot getStructMatrix() const;

    // --- matching ---
    void _getListItemsMoreSame(const JewelSnapshot& grid, const Jewel_Main_Struct& cell,
                               JewelList& out) const;
    JewelList _findPerfectPriorityInMatrix(const JewelSnapshot& grid, const JewelList& line) const;
    int getDestroyType(Jewel_Main_Struct& cell, const JewelList& group) const;
    JewelTargets _getListItemsByDestroyType(Jewel_Main_Struct special, int destroyType);
    bool _isCanDestroy(Jewel_Main_Struct cell) const;
    // A special fires when it is hit or lined up, unless ice or a lock holds it in its cell:
    // then its hold takes the hit, as a held plain piece's does. Fired in place it would leave
    // the cell empty and held, where no piece could fall and no hit could break the hold.
    bool _firesWhenHit(Jewel_Main_Struct cell) const;
    bool _isCanSwapSpecial(Jewel_Main_Struct cell) const;
    bool _isCanTouch(Jewel_Main_Struct cell) const;
    bool _isCheckCanMove(Jewel_Main_Struct a, Jewel_Main_Struct b) const;

    // --- the cascade ---
    void __delayAction(int tag, float delay, std::function<void()> fn);
    void __cleanObject(engine::Node* node);
    void _swapTwoItem(Jewel_Main_Struct a, Jewel_Main_Struct b, bool check);
    void _swapTwoPos(Jewel_Main_Struct a, Jewel_Main_Struct b);
    void _destroyAndMergeItemInMatrix();
    void _progressSpecialItem(JewelList specials, JewelGroups groups);
    void _progressNormalItem(JewelGroups groups);
    void _fillItemInMatrix();
    void _dropItemCrossOver();
    void _progressListItem(const JewelList& group);
    void _destroyNormalItem(Jewel_Main_Struct cell, float delay);
    void _destroySpecialItem(Jewel_Main_Struct cell, float delay);
    void _destroyMergeItem(Jewel_Main_Struct cell, Jewel_Main_Struct target, float delay);
    // What the piece in `item` is worth now, with the level's bonus, and its label.
    void _scorePiece(const JewelItem& item, float delay);
    void _playEffectAddScore(const engine::Vec2& position, int type, int shown, float delay);
    void __callbackQuest(const int& kind, engine::Node* thing, const float& delay);
    void _enableTouch(bool on);
    void _startAllowUserTouch();
    void _resetPriorityLevel();
    void _resetLocalZOrder();

    // --- specials, collectables and overlays ---
    void _playEffectDestroy(const JewelTargets& targets, Jewel_Main_Struct special, float wait);
    void _swapSpecialItem(Jewel_Main_Struct a, Jewel_Main_Struct b);
    void _destroyAllMap(Jewel_Main_Struct a, Jewel_Main_Struct b);
    void _destroyItemHasLife(Jewel_Main_Struct cell, float delay);
    int _addSpecialInMatrix();
    int _addBoomberInMatrix();
    int _addClockInMatrix();
    int _addScientInMatrix();
    int _addButterflyInBottomMatrix();
    void _upButterflyInMatrix();
    void createDropArrow();
    void _destroyAllSpecialInMatrix();

    // --- hint and shuffle ---
    JewelGroups _findListItemsCanSwap() const;
    // The same moves as the pairs to swap, in the same order: what a player (or a script
    // playing for one) drags.
    std::vector<JewelSwap> findSwaps() const;
    // Both at once, from one search: each move's swap with its line.
    std::vector<JewelMove> findMoves() const;
    void _enableHint(bool show);
    // Picks which of the moves the hint marks (an index into them).
    using HintChooser = std::function<std::size_t(const JewelGroups& moves)>;
    // The hint as the player asks for it, with another way of choosing the move (a hint that
    // shows by itself draws from the looks stream, so that it never changes what falls).
    void showHintOf(const HintChooser& choose);
    // False when no piece could be shuffled.
    bool _swapAllMap();
    std::vector<JewelItem*> _hintedItems() const;

    // --- view and touch ---
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    JewelItem* _getItemsFromPosition(const engine::Vec2& position) const;
    void _playEffectBreak(const engine::Vec2& position, int type);

  private:
    // Rules that only read the board.
    JewelMatcher _matcher() const { return JewelMatcher(_width, _height); }
    void _resetGrids();
    // Takes the size of a new board and empties its grids; a board beyond the largest is
    // refused with a log line and left without cells (false).
    bool _takeSize(int width, int height);
    void _clearLayers();
    void _addFloorTile(int x, int y);
    void _placeFilledItems(const JewelSnapshot& filled);
    // Ice and locks hold the pieces placed on their cells.
    void _applyOverlaysToPieces();
    // A new starting fill: every cell but holes and stones gets a piece, and ice and locks
    // then freeze theirs.
    void _fillStartingPieces();
    // A fresh fill with no possible move would leave the player nothing to do before the first
    // move (the shuffle only runs after one): draw the fill again, a bounded number of times.
    void _fillUntilAMoveExists();
    // No move on a settled board: shuffle where the mode allows it, else the game ends.
    void _noMoveLeft();
    JewelItem* _newItem(const Jewel_Main_Struct& cell);
    // A new piece above the board that falls into `cell`.
    void _dropNewItem(int x, int y, float startHeight);
    int _nextRefillType();
    void _startMove();
    struct Periodic {
        bool giveInput = true;  // false when a feature gives input back itself
        bool lost = false;      // a butterfly flew off the top
    };
    // Butterflies rising and clocks arriving every so many moves, at the end of a move.
    Periodic _runPeriodicFeatures();
    // False when a butterfly in the top row ended the game instead of rising.
    bool _riseButterflies();
    // The board as the move search reads it.
    JewelMoveBoard _moveBoard() const;
    std::vector<JewelItem*> _plainTouchablePieces(int onlyRow = -1) const;
    static JewelItem* _pickAny(const std::vector<JewelItem*>& pieces);
    // Where scients come in (the highest row with a cell) and leave (per column).
    int _entryRow() const;
    int _exitRow(int x) const;
    void _collectScients(bool& collected);
    // The board as the slide planner reads it, and its plan carried out on the pieces with the
    // timing of a fall, a slide or a new piece (true when a piece slid).
    JewelSlideBoard _slideBoard() const;
    bool _applyPlan(const std::vector<JewelSlideStep>& steps);
    void _playFlames(const Jewel_Main_Struct& special);
    void _playBeam(const Jewel_Main_Struct& special, const Jewel_Main_Struct& target, float w,
                   float m);
    int _questCodeOf(int kind, engine::Node* thing) const;
    template <typename Slot, typename... Args>
    static void _call(const Slot& slot, Args&&... args) {
        if (slot) {
            slot(static_cast<Args&&>(args)...);
        }
    }

    // The one finger the board follows: others are ignored while it is down.
    struct HeldTouch {
        int id = -1;
        engine::Vec2 start;             // where it came down, in the board's space
        bool releaseDeselects = false;  // it came down on the selected piece
    };
    bool _isDrag(const engine::Vec2& position) const;

    int _width = 0;
    int _height = 0;
    bool _endGamed = false;
    bool _reducedMotion = false;
    bool _canTouch = true;
    int _currentType = 0;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
    JewelGrid<JewelItem*> _matrixItem;
    JewelGrid<JewelBackground*> _matrixBackground;
    JewelGrid<JewelBackground*> _matrixBreak;
    JewelGrid<int> _matrixCheck;
    JewelGrid<int> _matrixNewSpecial;
    std::map<int, int> _gameConfig;
    std::map<int, int> _gameConfigCount;
    std::map<int, int> _gameConfigArmed;
    Jewel_Main_Struct _selectStruct;
    HeldTouch _heldTouch;
    MapConfig _mapConfig;
    std::vector<int> _listType;
    JewelGrid<int> _matrixDrop;
    JewelGrid<int> _matrixBlock;
    JewelGrid<int> _matrixBreakValue;
    int _fellSound = 1;
    int _cascadeSteps = 0;         // steps with lines since the player's move
    bool _noStartingMove = false;  // no fill of the fresh board had a move
    bool _filledForAMove = false;  // the fresh board's pieces were drawn until a move existed
    JewelScoring _scoring;
    int _movePoints = 0;      // what the next piece destroyed in this move is worth
    int _shufflesInARow = 0;  // since the last move that left a move on the board
    std::deque<int> _refillTypes;
    engine::Node* _layerBackground = nullptr;
    // Clipped to the board's area: new pieces fall in from behind the top rim.
    engine::ClippingRectangleNode* _layerItem = nullptr;
    engine::Node* _layerBreak = nullptr;
    engine::Node* _layerEffect = nullptr;
    engine::Node* _layerTop = nullptr;
};
