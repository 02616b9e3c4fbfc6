// The board's construction, its commands and its geometry. The cascade, the specials, the move
// search and the touch handling live in the JewelGame*.cpp files beside this one.
#include "game/board/JewelGame.h"

#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelBackground.h"
#include "game/board/JewelItem.h"
#include "game/level/MapReader.h"

namespace {

// Writes only the cells the map lists; the others keep what the last reset left. The target must
// already have the board's size.
void copyGrid(const MapGrid& from, JewelGrid<int>& to) {
    for (const auto& [x, column] : from) {
        for (const auto& [y, value] : column) {
            to.set(x, y, value);
        }
    }
}
}  // namespace

JewelGame* JewelGame::create() {
    return engine::makeAutoreleased<JewelGame>();
}

bool JewelGame::init() {
    if (!Node::init()) {
        return false;
    }
    _layerBackground = engine::Node::create();
    _layerItem = engine::ClippingRectangleNode::create();
    _layerBreak = engine::Node::create();
    _layerEffect = engine::Node::create();
    _layerTop = engine::Node::create();
    // The order of adding is the drawing order: floor, pieces, the overlays that lie over pieces,
    // effects, top.
    for (engine::Node* layer : std::initializer_list<engine::Node*>{
             _layerBackground, _layerItem, _layerBreak, _layerEffect, _layerTop}) {
        addChild(layer);
    }
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    _listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    // A cancelled touch takes the same path as a lifted finger, so the board does not go on
    // following a finger that is gone.
    _listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

// Adds to the end of the queue that _nextRefillType() empties from the front: after {3, 5} the
// next refills are 3, then 5, then random again. The starting fill calls getRandomType() directly
// and leaves the queue alone.
void JewelGame::queueRefillTypes(const std::vector<int>& types) {
    _refillTypes.insert(_refillTypes.end(), types.begin(), types.end());
}

int JewelGame::_nextRefillType() {
    if (_refillTypes.empty()) {
        return getRandomType();
    }
    const int type = _refillTypes.front();
    _refillTypes.pop_front();
    return type;
}

void JewelGame::setGameConfig(int key, int value) {
    _gameConfig[key] = value;
}

// A key that was not set reads as 0, which startGame() takes as the feature being off.
int JewelGame::getGameConfig(int key) const {
    const auto found = _gameConfig.find(key);
    return found == _gameConfig.end() ? 0 : found->second;
}

// Settles two things that may come from different files: the colours that fall (_listType) and the
// points (_scoring). `fromMap` is 1 when createWithMap() passes its map and 0 from createMatrix().
// `config` is taken by value because it may be replaced on the way, and what it holds at the end
// decides the points.
void JewelGame::readConfigMore(MapConfig config, int fromMap) {
    const GameMode mode = GameDefine::getInstance()->getMode();
    // A board without a map plays its mode's file; a mission is always built from its map.
    if (fromMap != 1 && mode != GameMode::Mission) {
        config = MapReader::getInstance()->readerMapFile(modeConfigFile(mode));
        if (mode == GameMode::Time) {
            // The time mode's per-level bonuses are read from the board's own record.
            _mapConfig = config;
        }
    }
    // A colour is in play when its setting is not 0: with only item_1 and item_4 set, the list is
    // {1, 4}. The list starts empty, so colours added by unlockType() on an earlier board do not
    // carry over.
    _listType.clear();
    for (int colour = 1; colour <= jewel::kColourCount; ++colour) {
        if (config.getSetting("item_" + std::to_string(colour)) != 0) {
            _listType.push_back(colour);
        }
    }
    // A config that switches no colour on gets the colours 1 to 7 instead of an empty list.
    if (_listType.empty()) {
        _listType = {1, 2, 3, 4, 5, 6, 7};
    }
    if (fromMap == 1 && mode == GameMode::Mission) {
        // The level chose its colours; the points of a mission come from the mission file.
        config = MapReader::getInstance()->readerMapFile(modeConfigFile(mode));
    }
    // The per-level bonus is the board's own record's: the map's, or the time mode's file.
    _scoring = JewelScoring::read(config, _mapConfig);
}

// Empties the grids without recycling what they point to, so _clearLayers() has to run first. The
// clipping rectangle is centred on the layer's origin, as the cells are in _getPositionByXY(): 8
// columns reach from -4 to 4 cell sizes.
void JewelGame::_resetGrids() {
    _matrixItem.reset(_width, _height);
    _matrixBackground.reset(_width, _height);
    _matrixBreak.reset(_width, _height);
    _matrixCheck.reset(_width, _height);
    _matrixNewSpecial.reset(_width, _height);
    _matrixDrop.reset(_width, _height);
    _matrixBlock.reset(_width, _height);
    _matrixBreakValue.reset(_width, _height);
    const float width = static_cast<float>(_width) * jewel::kCellSize;
    const float height = static_cast<float>(_height) * jewel::kCellSize;
    _layerItem->setClippingRegion(engine::Rect(-width / 2, -height / 2, width, height));
}

void JewelGame::_clearLayers() {
    // Steps of the old board still waiting as delayed actions must not run on pieces that are
    // about to be recycled.
    stopAllActions();
    for (engine::Node* layer : std::initializer_list<engine::Node*>{_layerBackground, _layerTop,
                                                                    _layerEffect, _layerItem}) {
        // Works on a copy of the list, because recycling a child takes it off the layer and would
        // change the list during the loop.
        const std::vector<engine::Node*> children = layer->getChildren();
        for (engine::Node* child : children) {
            __cleanObject(child);
        }
    }
}

bool JewelGame::_takeSize(int width, int height) {
    const bool fits = width <= kMaxWidth && height <= kMaxHeight;
    if (!fits) {
        engine::log("board: a %d x %d board is larger than the largest, %d x %d; none is built",
                    width, height, kMaxWidth, kMaxHeight);
    }
    // A refused board becomes 0 x 0, so later loops over its cells do nothing: 9 x 5 is refused
    // whole, not trimmed to 8 x 5. A negative side counts as 0.
    _width = fits ? std::max(0, width) : 0;
    _height = fits ? std::max(0, height) : 0;
    _resetGrids();
    return fits;
}

void JewelGame::_addFloorTile(int x, int y) {
    auto* tile = JewelBackground::create();
    _layerBackground->addChild(tile);
    // With an even height the two pictures alternate like a chessboard: at height 8, cell (0, 0)
    // gives 0, (1, 0) gives 9 % 2 = 1 and (1, 1) gives 10 % 2 = 0.
    tile->setBackground((y + x * _height + (x % 2)) % 2);
    tile->setPosition(_getPositionByXY(x, y));
    _matrixBackground.set(x, y, tile);
}

// Reaches the pieces already standing; those made later take the setting in _newItem().
void JewelGame::setReducedMotion(bool reduced) {
    _reducedMotion = reduced;
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            if (JewelItem* item = _matrixItem.get(x, y)) {
                item->setReducedMotion(reduced);
            }
        }
    }
}

// Makes a piece and enters it in the grid, but leaves its position to the caller, since a piece
// may start in its cell or above the board. The grid entry is overwritten, so an old piece there
// must be cleaned away first.
JewelItem* JewelGame::_newItem(const Jewel_Main_Struct& cell) {
    auto* item = JewelItem::create();
    item->setReducedMotion(_reducedMotion);
    // Lower rows are drawn in front: at height 8, row 0 gets order 8 and row 7 gets 1.
    _layerItem->addChild(item, _height - cell.y);
    item->setInformation(cell);
    _matrixItem.set(cell.x, cell.y, item);
    return item;
}

void JewelGame::_placeFilledItems(const JewelSnapshot& filled) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const Jewel_Main_Struct& cell = filled.get(x, y);
            if (!cell.isNull()) {
                _newItem(cell)->setPosition(_getPositionByXY(x, y));
            }
        }
    }
}

// The config is read first because the fill at the end draws from the colours it allows. A refused
// size returns before anything is placed.
void JewelGame::createMatrix(int width, int height) {
    readConfigMore(MapReader::getInstance()->readerMapFile("config/config.txt"), 0);
    _clearLayers();
    if (!_takeSize(width, height)) {
        return;
    }
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            _addFloorTile(x, y);
        }
    }
    _fillUntilAMoveExists();
}

// Replaces the pieces in three steps whose order matters. The marks in _matrixBlock are set for
// the whole board, getRandomMatrix() skips the marked cells, and only then do ice and locks mark
// theirs. Were they marked earlier, their cells would stay empty.
void JewelGame::_fillStartingPieces() {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (JewelItem* item = _matrixItem.get(x, y)) {
                _matrixItem.erase(x, y);
                __cleanObject(item);
            }
            // Ice and locks hold a piece from the start: only holes and stones take none. The
            // marks of the last fill's frozen pieces must not keep this one from their cells.
            const bool noPiece =
                _matrixDrop.get(x, y) != 0 || _matrixBreakValue.get(x, y) == OVERLAY_STONE;
            _matrixBlock.set(x, y, noPiece ? 1 : 0);
        }
    }
    _placeFilledItems(getRandomMatrix());
    _applyOverlaysToPieces();
}

// Makes one fill and up to 20 more while no swap is possible. If none helps, the last fill stays
// and _noStartingMove tells startGame() to deal with it. _filledForAMove records that the pieces
// were drawn here and not laid by hand.
void JewelGame::_fillUntilAMoveExists() {
    constexpr int kFills = 21;
    _fillStartingPieces();
    for (int fill = 1; fill < kFills && findSwaps().empty(); ++fill) {
        _fillStartingPieces();
    }
    _noStartingMove = findSwaps().empty();
    _filledForAMove = true;
    if (_noStartingMove) {
        engine::log("board: no fill of this %d x %d board has a possible move", _width, _height);
    }
}

// Builds a board from a map file: colours and points, then size, holes, floor, overlays and
// pieces. The map's grids can be copied in only after _takeSize(), which empties them.
void JewelGame::createWithMap(const std::string& path) {
    _mapConfig = MapReader::getInstance()->readerMapFile(path);
    readConfigMore(_mapConfig, 1);
    _clearLayers();
    if (!_takeSize(_mapConfig.getSetting("width"), _mapConfig.getSetting("height"))) {
        return;
    }
    copyGrid(_mapConfig._mapDrop, _matrixDrop);
    copyGrid(_mapConfig._mapBreak, _matrixBreakValue);
    // Setting CONFIG_SCIENT here is what makes startGame() lay scients into the board.
    if (_mapConfig.getSetting("drop_enable") != 0) {
        createDropArrow();
        setGameConfig(CONFIG_SCIENT, 1);
    }
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (_matrixDrop.get(x, y) == 0) {
                _addFloorTile(x, y);
            } else {
                // A drop value other than 0 makes a hole: no floor tile, and a mark that keeps
                // pieces out.
                _matrixBlock.set(x, y, 1);
            }
        }
    }
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const int value = _matrixBreakValue.get(x, y);
            // Holes were marked by the loop above, so an overlay value on a hole builds nothing.
            if (_matrixBlock.get(x, y) != 0 || value == OVERLAY_NONE) {
                continue;
            }
            if (value < OVERLAY_COVER || value > OVERLAY_LOCK) {
                // An unknown overlay would make its piece indestructible for good.
                engine::log("board: overlay value %d at (%d, %d) ignored", value, x, y);
                _matrixBreakValue.set(x, y, 0);
                continue;
            }
            // For now only a stone blocks its cell. Ice and locks have to let the fill put a piece
            // under them first; _applyOverlaysToPieces() blocks them afterwards.
            _matrixBlock.set(x, y, value == OVERLAY_STONE ? 1 : 0);
            auto* overlay = JewelBackground::create();
            const int layer = overlay->setBreak(value);
            (layer == 2 ? _layerBreak : _layerBackground)->addChild(overlay);
            overlay->setPosition(_getPositionByXY(x, y));
            _matrixBreak.set(x, y, overlay);
        }
    }
    _fillUntilAMoveExists();
}

// Runs after each fill, once the pieces stand. Ice and locks mark their cell as blocked, which
// holds the piece; ice also gives the piece a life whose second number is 1 for single and 2 for
// double ice. A cover leaves the cell free. Cells without a piece are passed over, so holes and
// stones keep their marks.
void JewelGame::_applyOverlaysToPieces() {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            JewelItem* item = _matrixItem.get(x, y);
            if (!item) {
                continue;
            }
            switch (_matrixBreakValue.get(x, y)) {
                case OVERLAY_COVER:
                    _matrixBlock.set(x, y, 0);
                    break;
                case OVERLAY_ICE:
                    _matrixBlock.set(x, y, 1);
                    item->setLife(1, 1, 0);
                    break;
                case OVERLAY_ICE_TWO:
                    _matrixBlock.set(x, y, 1);
                    item->setLife(1, 2, 0);
                    break;
                case OVERLAY_LOCK:
                    _matrixBlock.set(x, y, 1);
                    break;
                default:
                    break;
            }
        }
    }
}

void JewelGame::startGame() {
    // Copied before anything is laid in, because _putItem() clears the flag and the check below
    // asks how the board was first filled.
    const bool filledForAMove = _filledForAMove;
    if (getGameConfig(CONFIG_BUTTERFLY) > 0) {
        _addButterflyInBottomMatrix();
        // The count starts at the full configured number, so the first interval is as long as the
        // setting says.
        _gameConfigCount[CONFIG_BUTTERFLY] = getGameConfig(CONFIG_BUTTERFLY);
    }
    if (getGameConfig(CONFIG_CLOCK) > 0) {
        _addClockInMatrix();
        _gameConfigCount[CONFIG_CLOCK] = getGameConfig(CONFIG_CLOCK);
    }
    if (getGameConfig(CONFIG_SCIENT) > 0) {
        _addScientInMatrix();
    }
    // A map may set out boombers for the player to collect; they come with the first board.
    for (int i = 0; i < _mapConfig.getSetting("boomber"); ++i) {
        _addBoomberInMatrix();
    }
    // The butterfly, clock, scient or boombers laid in above take pieces' places and may take
    // the only move of a fill with them, so the board asks again once they stand.
    if (_noStartingMove || (filledForAMove && findSwaps().empty())) {
        // No move at the start: it does what a move that leaves none does, once the game scene
        // has filled the slots that hear about it.
        _canTouch = false;
        __delayAction(kTagCascade, 0.2f, [this] { _noMoveLeft(); });
    }
}

void JewelGame::unlockType(int type) {
    if (!jewel::isColour(type)) {
        return;
    }
    // A colour listed twice would be drawn more often: with {1, 2, 2}, colour 2 would come up in
    // two draws of three.
    if (std::find(_listType.begin(), _listType.end(), type) == _listType.end()) {
        _listType.push_back(type);
    }
}

int JewelGame::getRandomType() {
    // Without a list, as before any config is read, the draw covers the whole range of colours.
    if (_listType.empty()) {
        return engine::random(1, jewel::kColourCount);
    }
    return _listType[static_cast<std::size_t>(
        engine::random(0, static_cast<int>(_listType.size()) - 1))];
}

// Draws a colour for each free cell and draws again while it would complete a line of three. It
// only builds a snapshot; _placeFilledItems() makes the pieces. Blocked cells stay null in it, and
// no piece is made for them.
JewelSnapshot JewelGame::getRandomMatrix() {
    JewelSnapshot filled(_width, _height);
    const JewelMatcher matcher = _matcher();
    JewelList cross;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (_matrixBlock.get(x, y) != 0) {
                continue;
            }
            // Cells fill bottom-up and left to right, so only runs to the left and below can
            // exist yet.
            for (int draw = 0; draw < kMaxFillDraws; ++draw) {
                filled.set(x, y, Jewel_Main_Struct{x, y, getRandomType()});
                // appendCross() adds to the list, so what the previous draw left would be counted
                // again.
                cross.clear();
                matcher.appendCross(filled, filled.get(x, y), cross);
                if (cross.size() < 3) {
                    break;
                }
            }
        }
    }
    return filled;
}

void JewelGame::_resetMapCheck() {
    _matrixCheck.fill(0);
    _matrixNewSpecial.fill(0);
}

// Answers the new piece, or null when the cell is off the board, has no floor, holds a stone, or
// type is JEWEL_NONE. Except off the board, the old piece is gone by then even if no new one
// comes. _matrixBlock is not touched: the marks of the last fill still hold.
JewelItem* JewelGame::_putItem(int x, int y, int type) {
    if (!_matrixItem.contains(x, y)) {
        return nullptr;
    }
    // A board laid out by hand starts as its maker drew it; the level checker judges it.
    _noStartingMove = false;
    _filledForAMove = false;
    if (JewelItem* old = _matrixItem.get(x, y)) {
        __cleanObject(old);
        _matrixItem.erase(x, y);
    }
    // Holes got no floor tile, so asking for the floor rules them out.
    const bool cellTakesPiece =
        _matrixBackground.get(x, y) && _matrixBreakValue.get(x, y) != OVERLAY_STONE;
    if (type == JEWEL_NONE || !cellTakesPiece) {
        return nullptr;
    }
    JewelItem* item = _newItem(Jewel_Main_Struct{x, y, type});
    item->setPosition(_getPositionByXY(x, y));
    // A piece laid under ice is frozen like the one it replaces.
    if (_matrixBreakValue.get(x, y) == OVERLAY_ICE) {
        item->setLife(1, 1, 0);
    } else if (_matrixBreakValue.get(x, y) == OVERLAY_ICE_TWO) {
        item->setLife(1, 2, 0);
    }
    return item;
}

// While input is off, everything but ACTION_END_SPECIAL is refused with 0. The answer 0 is not
// proof of a refusal, though: a hint also gives 0, and the special, butterfly, boomber, clock and
// scient commands pass on their own method's result. An unknown action gives 1 when input is on.
int JewelGame::sendAction(int action) {
    if (!_canTouch) {
        if (action == ACTION_END_SPECIAL) {
            _destroyAllSpecialInMatrix();
            return 1;
        }
        return 0;
    }
    switch (action) {
        case ACTION_USE_SPECIAL:
            _enableHint(false);
            return _addSpecialInMatrix();
        case ACTION_HINT:
            _enableHint(true);
            return 0;
        case ACTION_DROP_ARROW:
            createDropArrow();
            return 1;
        case ACTION_SHUFFLE:
            _swapAllMap();
            return 1;
        case ACTION_ADD_BUTTERFLY:
            return _addButterflyInBottomMatrix();
        case ACTION_ADD_BOOMBER:
            return _addBoomberInMatrix();
        case ACTION_ADD_CLOCK:
            return _addClockInMatrix();
        case ACTION_ADD_SCIENT:
            return _addScientInMatrix();
        case ACTION_END_SPECIAL:
            _destroyAllSpecialInMatrix();
            return 1;
        default:
            return 1;
    }
}

// With no slot filled the sound is dropped quietly, since _call() skips an empty slot.
void JewelGame::playSound(const std::string& file, float delay) {
    _call(callbackPlaySound, file, delay);
}

namespace {
// Visits children before their parent and leaves out `node` itself, so pause() and resume() treat
// the board separately.
void forEachDescendant(engine::Node* node, const std::function<void(engine::Node*)>& fn) {
    for (engine::Node* child : node->getChildren()) {
        forEachDescendant(child, fn);
        fn(child);
    }
}
}  // namespace

void JewelGame::pause() {
    forEachDescendant(this, [](engine::Node* node) { node->pause(); });
    // Calls the base class by name: a plain pause() would come back to this override without end.
    Node::pause();
}

// Resumes all nodes below the board, including any that had been paused on their own before the
// board was.
void JewelGame::resume() {
    forEachDescendant(this, [](engine::Node* node) { node->resume(); });
    Node::resume();
}

// The board is centred on its own origin. At width 8, column 0 lies at (0 - 4 + 0.5) = -3.5 cell
// sizes and column 7 at 3.5; at width 7, column 3 lies at 0. Row 0 is the lowest.
engine::Vec2 JewelGame::_getPositionByXY(int x, int y) const {
    return {(static_cast<float>(x) - static_cast<float>(_width) * 0.5f + 0.5f) * jewel::kCellSize,
            (static_cast<float>(y) - static_cast<float>(_height) * 0.5f + 0.5f) * jewel::kCellSize};
}

engine::Vec2 JewelGame::_getPositionByStruct(const Jewel_Main_Struct& cell) const {
    return _getPositionByXY(cell.x, cell.y);
}

// Copies the records, so moving or destroying pieces later does not change a snapshot already
// taken. Whether a piece can match is asked of the piece itself and stored in the copy; empty
// cells stay null.
JewelSnapshot JewelGame::getStructMatrix() const {
    JewelSnapshot snapshot(_width, _height);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (const JewelItem* item = _matrixItem.get(x, y)) {
                Jewel_Main_Struct record = item->getInformation();
                record.matchable = item->getProperties(PROPERTY_MATCH);
                snapshot.set(x, y, record);
            }
        }
    }
    return snapshot;
}

// False for iced pieces and the four collectable kinds, and for a cell under any overlay. An empty
// cell without an overlay gives true, so the answer does not prove that a piece is there.
bool JewelGame::_isCanDestroy(Jewel_Main_Struct cell) const {
    if (const JewelItem* item = _matrixItem.get(cell.x, cell.y)) {
        if (item->hasIce() || item->isButterfly() || item->isBoomber() || item->isClock() ||
            item->isScient()) {
            return false;
        }
    }
    return _matrixBreak.get(cell.x, cell.y) == nullptr;
}

// Ice and locks set the block mark to 1 and a cover leaves it 0, so a special under a cover still
// fires.
bool JewelGame::_firesWhenHit(Jewel_Main_Struct cell) const {
    const JewelItem* item = _matrixItem.get(cell.x, cell.y);
    return item && item->getDestroyType() != DESTROY_NONE && _matrixBlock.get(cell.x, cell.y) == 0;
}

// Looser than _isCanDestroy(): butterflies, boombers and clocks pass here, while ice, scients and
// overlays still refuse.
bool JewelGame::_isCanSwapSpecial(Jewel_Main_Struct cell) const {
    if (const JewelItem* item = _matrixItem.get(cell.x, cell.y)) {
        if (item->hasIce() || item->isScient()) {
            return false;
        }
    }
    return _matrixBreak.get(cell.x, cell.y) == nullptr;
}

// An overlay has to allow touching, and the cell needs a floor, which rules out holes. No piece is
// asked for: an empty floor cell passes.
bool JewelGame::_isCanTouch(Jewel_Main_Struct cell) const {
    if (const JewelBackground* overlay = _matrixBreak.get(cell.x, cell.y)) {
        if (!overlay->getProperties(PROPERTY_TOUCH)) {
            return false;
        }
    }
    return _matrixBackground.get(cell.x, cell.y) != nullptr;
}

// Checks only that the cells are side by side on the board, not whether their pieces are held. (2,
// 3) and (3, 3) give 1 and pass; a diagonal gives 2 and the same cell 0, and both fail.
bool JewelGame::_isCheckCanMove(Jewel_Main_Struct a, Jewel_Main_Struct b) const {
    if (a.isNull() || b.isNull() || !_matrixItem.contains(a.x, a.y) ||
        !_matrixItem.contains(b.x, b.y)) {
        return false;
    }
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    return dx + dy == 1;
}

// Recycles the node but leaves the grids alone: a caller that cleans away a piece must also erase
// or overwrite its entry, or the grid keeps pointing at a node the pool may hand out again.
void JewelGame::__cleanObject(engine::Node* node) {
    JewelArt::recycle(node);
}
