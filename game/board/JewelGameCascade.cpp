// One move of the board, step by step in time: the swap or the swap back, the groups and the
// specials they fire, falls, diagonal slides and refills, and the end of the move.
#include <algorithm>
#include <cstdio>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelBackground.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"

namespace {
// Swaps, falls and slides are animated over this duration, and the stage that follows is delayed
// by the same amount. The two belong together: a shorter delay would start the next stage while
// pieces are still moving.
constexpr float kStep = 0.2f;
}  // namespace

// The board advances by chaining these calls: a stage changes the matrices at once, starts its
// animations and leaves the next stage here. kTagCascade carries that next stage, kTagSide the
// priority reset that runs beside it.
void JewelGame::__delayAction(int tag, float delay, std::function<void()> fn) {
    runTaggedAction(tag, engine::Sequence::create({engine::DelayTime::create(delay),
                                                   engine::CallFunc::create(std::move(fn))}));
}

void JewelGame::_getListItemsMoreSame(const JewelSnapshot& grid, const Jewel_Main_Struct& cell,
                                      JewelList& out) const {
    _matcher().appendCross(grid, cell, out);
}

JewelList JewelGame::_findPerfectPriorityInMatrix(const JewelSnapshot& grid,
                                                  const JewelList& line) const {
    return _matcher().findPerfectPriority(grid, line);
}

// `cell` is an output: it receives the member that is to become the special, so callers pass an
// empty struct and read it afterwards. The lambda lets the matcher weigh members by priority
// level, which a swap raises to 1 for its two pieces; an empty cell counts as 0.
int JewelGame::getDestroyType(Jewel_Main_Struct& cell, const JewelList& group) const {
    return _matcher().destroyTypeOf(cell, group, [this](const Jewel_Main_Struct& member) {
        const JewelItem* item = _matrixItem.get(member.x, member.y);
        return item ? item->getPriorityLevel() : 0;
    });
}

// The answer depends on _currentType and _matrixCheck as they stand at the call.
// _progressSpecialItem changes _currentType after each special it fires, so the order of the calls
// matters.
JewelTargets JewelGame::_getListItemsByDestroyType(Jewel_Main_Struct special, int destroyType) {
    return _matcher().targetsOf(getStructMatrix(), special, destroyType, _currentType,
                                _matrixCheck);
}

void JewelGame::_startMove() {
    _fellSound = 1;
    _cascadeSteps = 0;
    _gameConfigArmed[CONFIG_BUTTERFLY] = 1;
    _gameConfigArmed[CONFIG_CLOCK] = 1;
    _movePoints = _scoring.origin;
    _enableHint(false);
}

// With `check` true this is an attempted move that must make a line or fire a colour special. With
// `check` false it is the way back after a failed attempt, which ends by giving input back.
void JewelGame::_swapTwoItem(Jewel_Main_Struct a, Jewel_Main_Struct b, bool check) {
    JewelItem* pa = _matrixItem.get(a.x, a.y);
    JewelItem* pb = _matrixItem.get(b.x, b.y);
    if (!pa || !pb || a == b) {
        return;
    }
    if (check && (pa->getDestroyType() == DESTROY_COLOR || pb->getDestroyType() == DESTROY_COLOR)) {
        // A colour special fires where it stands; the pieces never change places.
        const bool fires = _isCanSwapSpecial(a) && _isCanSwapSpecial(b);
        for (JewelItem* item : {pa, pb}) {
            item->setProperties(PROPERTY_SELECT, false);
            item->setPriorityLevel(1);
        }
        // Both cells must allow the swap. If either refuses, the matrix stays as it was and input
        // returns after one step, with no swap back to play.
        if (fires) {
            _startMove();
            _swapSpecialItem(a, b);
        } else {
            __delayAction(kTagCascade, kStep, [this] { _enableTouch(true); });
            __delayAction(kTagSide, kStep, [this] { _resetPriorityLevel(); });
        }
        return;
    }
    // The matrix changes before the animation runs, so the snapshot taken further down already
    // shows the swapped board.
    _matrixItem.set(b.x, b.y, pa);
    _matrixItem.set(a.x, a.y, pb);
    pa->swapTo(b, _getPositionByStruct(b), kStep);
    pb->swapTo(a, _getPositionByStruct(a), kStep);
    for (JewelItem* item : {pa, pb}) {
        item->setProperties(PROPERTY_SELECT, false);
        item->setPriorityLevel(1);
    }
    // The way back stops before the line test; testing again would find no line and swap the
    // pieces to and fro without end.
    if (!check) {
        __delayAction(kTagCascade, kStep, [this] { _enableTouch(true); });
        __delayAction(kTagSide, kStep, [this] { _resetPriorityLevel(); });
        return;
    }
    // Each end is tested with the piece that has just arrived there. One cross of at least 3 cells
    // at either end is enough to keep the swap.
    const JewelSnapshot snapshot = getStructMatrix();
    const JewelMatcher matcher = _matcher();
    if (matcher.crossOf(snapshot, snapshot.get(a.x, a.y)).size() < 3 &&
        matcher.crossOf(snapshot, snapshot.get(b.x, b.y)).size() < 3) {
        // By now the first piece stands on b, so the cells are passed in reverse, and `false`
        // makes this the last swap of the attempt.
        __delayAction(kTagCascade, kStep, [this, a, b] { _swapTwoItem(b, a, false); });
        return;
    }
    _startMove();
    __delayAction(kTagCascade, kStep, [this] { _destroyAndMergeItemInMatrix(); });
}

// Exchanges two pieces without a line test, a priority change or a follow-up stage; what happens
// next is up to the caller.
void JewelGame::_swapTwoPos(Jewel_Main_Struct a, Jewel_Main_Struct b) {
    JewelItem* pa = _matrixItem.get(a.x, a.y);
    JewelItem* pb = _matrixItem.get(b.x, b.y);
    if (!pa || !pb || a == b) {
        return;
    }
    _matrixItem.set(b.x, b.y, pa);
    _matrixItem.set(a.x, a.y, pb);
    pa->swapTo(b, _getPositionByStruct(b), kStep);
    pb->swapTo(a, _getPositionByStruct(a), kStep);
}

// Looks for lines on a settled board. An empty result is passed on as well: it runs through
// _progressSpecialItem to _progressNormalItem, where the move is closed.
void JewelGame::_destroyAndMergeItemInMatrix() {
    _resetMapCheck();
    JewelGroups groups = _matcher().findGroups(getStructMatrix(), _matrixCheck);
    // The counter rises only in rounds that found a group. Once it exceeds the limit the groups
    // are dropped, which sends the flow down the end-of-move path instead of into another refill.
    if (!groups.empty() && ++_cascadeSteps > kMaxCascadeSteps) {
        // With fewer than three colours every refill lines up again: the move ends here and
        // the lines left wait for the next one.
        if (_cascadeSteps == kMaxCascadeSteps + 1) {
            engine::log("board: a move still makes lines after %d steps; it ends there",
                        kMaxCascadeSteps);
        }
        groups.clear();
    }
    _progressSpecialItem({}, std::move(groups));
}

// Fires one wave of specials per call. With no specials given, the first wave is gathered from the
// groups. Specials hit by a wave form the next one, and the groups travel along untouched until a
// wave hits no further special; then _progressNormalItem clears them.
void JewelGame::_progressSpecialItem(JewelList specials, JewelGroups groups) {
    float wait = kStep;
    if (specials.empty()) {
        for (const JewelList& group : groups) {
            for (const Jewel_Main_Struct& member : group) {
                JewelItem* item = _matrixItem.get(member.x, member.y);
                // The select level serves as a visited mark within one wave, so a special lying in
                // two groups is queued once.
                if (!item || item->getSelectLevel() != 0) {
                    continue;
                }
                if (_firesWhenHit(member)) {
                    specials.push_back(
                        Jewel_Main_Struct{member.x, member.y, member.type, item->getDestroyType()});
                }
                item->setSelectLevel(1);
            }
        }
    }
    for (const Jewel_Main_Struct& special : specials) {
        const JewelItem* item = _matrixItem.get(special.x, special.y);
        // The test covers a range of enum values, so it relies on the order of the constants
        // between DESTROY_ROW and DESTROY_CROSS. One such special stretches the whole wave to at
        // least 0.6.
        if (item && item->getDestroyType() >= DESTROY_ROW &&
            item->getDestroyType() <= DESTROY_CROSS) {
            wait = std::max(wait, 0.6f);
        }
    }
    JewelList next;
    bool firedColour = false;
    std::size_t most = 0;
    for (const Jewel_Main_Struct& special : specials) {
        const JewelTargets targets = _getListItemsByDestroyType(special, special.destroy);
        if (special.destroy == DESTROY_COLOR) {
            // The number of cells under key 5 sets the length of a colour clear. With 10 cells the
            // effect gets at least 10 * 0.2 = 2.0, and the wave as a whole then waits (10 + 4) *
            // 0.2 = 2.8.
            const auto found = targets.find(5);
            const std::size_t n = found == targets.end() ? 0 : found->second.size();
            wait = std::max(wait, kStep * static_cast<float>(n));
            most = std::max(most, n);
            _call(callbackAddSpecial, 1);
            // The next colour clear aims at another colour than this one did.
            int colour = getRandomType();
            // The number of draws is capped because getRandomType could keep returning the same
            // colour; after the last draw that colour is accepted.
            for (int draw = 0; colour == _currentType && draw < kMaxFillDraws; ++draw) {
                colour = getRandomType();
            }
            _currentType = colour;
            firedColour = true;
        } else {
            // Other specials leave their own type behind as the current one, which the next target
            // lookup reads.
            _currentType = special.type;
        }
        for (const auto& [key, cells] : targets) {
            for (const Jewel_Main_Struct& cell : cells) {
                JewelItem* item = _matrixItem.get(cell.x, cell.y);
                if (!item || item->getSelectLevel() != 0) {
                    continue;
                }
                // A special that is hit does not fire at once but waits for the next wave. Its
                // type is read from the piece itself, not from the target cell.
                if (_firesWhenHit(cell)) {
                    next.push_back(Jewel_Main_Struct{cell.x, cell.y, item->getInformation().type,
                                                     item->getDestroyType()});
                }
                item->setSelectLevel(1);
            }
        }
        _playEffectDestroy(targets, special, wait);
    }
    if (firedColour) {
        wait = std::max(wait, kStep * static_cast<float>(most + 4));
    }
    // The marks hold for one wave only. Any left set would make the next wave or the next cascade
    // skip those pieces.
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            if (JewelItem* item = _matrixItem.get(x, y)) {
                item->setSelectLevel(0);
            }
        }
    }
    if (next.empty()) {
        __delayAction(kTagCascade, wait,
                      [this, groups = std::move(groups)] { _progressNormalItem(groups); });
    } else {
        __delayAction(kTagCascade, wait,
                      [this, next = std::move(next), groups = std::move(groups)] {
                          _progressSpecialItem(next, groups);
                      });
    }
}

// With groups, it destroys them and goes on to the refill. Without groups the board has come to
// rest, and the end-of-move checks run in a fixed order: periodic features, end of the game, a
// board without moves, and last the return of input.
void JewelGame::_progressNormalItem(JewelGroups groups) {
    for (const JewelList& group : groups) {
        _progressListItem(group);
    }
    if (!groups.empty()) {
        __delayAction(kTagCascade, kStep, [this] { _fillItemInMatrix(); });
        return;
    }
    const Periodic periodic = _runPeriodicFeatures();
    // A loss found here ends the chain: no later stage is scheduled and input is not given back.
    if (periodic.lost) {
        return;
    }
    const bool giveInput = periodic.giveInput;
    if (getGameConfig(CONFIG_SCIENT) > 0) {
        _addScientInMatrix();
    }
    if (_endGamed) {
        // The end of the game is reported directly only when this setting is off; otherwise the
        // specials still on the board are dealt with first.
        if (getGameConfig(CONFIG_CLEAR_SPECIAL) >= 1) {
            _destroyAllSpecialInMatrix();
        } else {
            _call(callbackEndGameNormal);
        }
        return;
    }
    // Tested before input returns, so the player is not handed a board without a possible swap.
    if (_findListItemsCanSwap().empty()) {
        _noMoveLeft();
        return;
    }
    if (giveInput) {
        __delayAction(kTagCascade, kStep, [this] { _enableTouch(true); });
        __delayAction(kTagSide, kStep, [this] { _resetPriorityLevel(); });
    }
    // Reached only with a playable board, so the counter measures consecutive shuffles that failed
    // to produce one.
    _shufflesInARow = 0;
    _call(callbackAddMoved);
}

// Allows five shuffles in a row: the counter goes from 0 to 5 over five calls, and a sixth call
// ends the game.
void JewelGame::_noMoveLeft() {
    if (getGameConfig(CONFIG_SHUFFLE) > 0 && _shufflesInARow < 5) {
        _shufflesInARow += 1;
        // A board with nothing left to shuffle would wait for ever with input off.
        if (!_swapAllMap()) {
            _call(callbackEndGameNormal);
        }
    } else {
        _call(callbackEndGameNormal);
    }
}

// The piece is created for its landing cell straight away; only its drawn position starts at
// startHeight, from where it drops into place.
void JewelGame::_dropNewItem(int x, int y, float startHeight) {
    const Jewel_Main_Struct cell{x, y, _nextRefillType()};
    JewelItem* item = _newItem(cell);
    item->setPosition(_getPositionByXY(x, y).x, startHeight);
    item->dropTo(cell, _getPositionByStruct(cell), kStep);
}

// Plans and applies the vertical falls and the refills, then hands over to the diagonal slides one
// step later. Together with _dropItemCrossOver it forms a loop that repeats until nothing slides
// any more.
void JewelGame::_fillItemInMatrix() {
    const std::vector<JewelSlideStep> plan = JewelSlidePlanner::falls(_slideBoard());
    _applyPlan(plan);
    const bool created = std::any_of(plan.begin(), plan.end(), [](const JewelSlideStep& step) {
        return step.kind == JewelSlideStep::Kind::Refill;
    });
    if (created) {
        char sound[48];
        std::snprintf(sound, sizeof sound, "sound/snd_object_fell_%d.mp3", _fellSound);
        playSound(sound, 0);
        // Successive refills of a move play sounds 1, 2, 3, 4, 5 and then stay at 5; _startMove
        // goes back to 1.
        _fellSound = std::min(_fellSound + 1, 5);
    }
    // Pieces have changed rows and new ones have arrived, so the drawing order is rebuilt from the
    // current cells.
    _resetLocalZOrder();
    _resetMapCheck();
    __delayAction(kTagCascade, kStep, [this] { _dropItemCrossOver(); });
}

// Copies the board into plain values so that the planner works out moves without touching the
// pieces. Iced pieces are marked apart from free ones, and a cell without a piece keeps the
// default value.
JewelSlideBoard JewelGame::_slideBoard() const {
    JewelSlideBoard board(_width, _height);
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            board.blocked.set(x, y, _matrixBlock.get(x, y));
            board.floor.set(x, y, _matrixBackground.get(x, y) ? 1 : 0);
            board.overlay.set(x, y, _matrixBreak.get(x, y) ? 1 : 0);
            if (const JewelItem* item = _matrixItem.get(x, y)) {
                board.pieces.set(x, y,
                                 item->hasIce() ? JewelSlideBoard::kIced : JewelSlideBoard::kFree);
            }
        }
    }
    return board;
}

// Carries out a plan in order, on the matrix and on screen. The result is true only if a piece
// slid diagonally; falls and refills alone return false.
bool JewelGame::_applyPlan(const std::vector<JewelSlideStep>& steps) {
    // Upper edge of the board, where refills start. On a board 9 cells high, a refill with `above`
    // 2 starts at (9 + 2) * kCellSize, so pieces entering one column can be stacked above each
    // other.
    const float top = static_cast<float>(_height) * jewel::kCellSize;
    bool slid = false;
    for (const JewelSlideStep& step : steps) {
        if (step.kind == JewelSlideStep::Kind::Refill) {
            _dropNewItem(step.toX, step.toY,
                         top + static_cast<float>(step.above) * jewel::kCellSize);
            continue;
        }
        // The piece is used without a null check, so a plan must be built from the present board
        // and applied before anything else changes it. Later steps may rely on cells that earlier
        // steps filled or emptied.
        JewelItem* item = _matrixItem.get(step.fromX, step.fromY);
        const Jewel_Main_Struct cell{step.toX, step.toY};
        _matrixItem.erase(step.fromX, step.fromY);
        _matrixItem.set(cell.x, cell.y, item);
        if (step.kind == JewelSlideStep::Kind::Fall) {
            item->dropTo(cell, _getPositionByStruct(cell), kStep);
            continue;
        }
        item->navigationTo(cell, _getPositionByStruct(cell), kStep);
        item->setLocalZOrder(_height - cell.y);
        slid = true;
    }
    return slid;
}

// Lines are searched only after slides, collected pieces and stranded cells have brought no
// further movement. Searching earlier would match pieces that are still on their way.
void JewelGame::_dropItemCrossOver() {
    const bool slid = _applyPlan(JewelSlidePlanner::crossOver(_slideBoard()));
    if (getGameConfig(CONFIG_SCIENT) > 0) {
        bool collected = false;
        _collectScients(collected);
        // Collecting leaves gaps, so the falls run again after a pause, and this return skips both
        // the stranded cells and the line search for now.
        if (collected) {
            __delayAction(kTagCascade, 0.8f, [this] { _fillItemInMatrix(); });
            return;
        }
    }
    // The slides move only the top piece of each column: a cell fed only by a lower piece, or
    // by a covered one, would otherwise wait for good.
    if (slid || _applyPlan(JewelSlidePlanner::intoStranded(_slideBoard()))) {
        _fillItemInMatrix();
    } else {
        _destroyAndMergeItemInMatrix();
    }
}

// Either turns one member into a special and merges the others into it, or destroys the group
// piece by piece.
void JewelGame::_progressListItem(const JewelList& group) {
    Jewel_Main_Struct cell;
    const int type = getDestroyType(cell, group);
    // One member that cannot be destroyed cancels the special for the whole group. In a group of
    // four with one iced piece, three are destroyed normally and the fourth goes to
    // _destroyItemHasLife.
    const bool allFree =
        std::all_of(group.begin(), group.end(),
                    [this](const Jewel_Main_Struct& m) { return _isCanDestroy(m); });
    if (type == DESTROY_NONE || !allFree || !_matrixItem.get(cell.x, cell.y)) {
        // Ice, covers and locks take the hit instead of making a special.
        for (const Jewel_Main_Struct& member : group) {
            if (_isCanDestroy(member)) {
                _destroyNormalItem(member, 0);
            } else {
                _destroyItemHasLife(member, 0);
            }
        }
        return;
    }
    for (const Jewel_Main_Struct& member : group) {
        JewelItem* item = _matrixItem.get(member.x, member.y);
        if (!item) {
            continue;
        }
        if (member == cell) {
            // Groups can share a cell. This mark makes _destroyNormalItem leave the new special
            // alone when a later group contains it too.
            _matrixNewSpecial.set(cell.x, cell.y, 1);
            // Drops a pending destroy animation, whose last step would hand this piece back to the
            // pool although it stays on the board.
            item->stopActionByTag(JewelItem::kTagDestroy);
            item->setUpToSpecial(kStep, type);
            playSound("sound/snd_add_flame.mp3", kStep);
        } else {
            _destroyMergeItem(member, cell, kStep);
        }
    }
}

namespace {
// The piece shrinks away after `delay` and goes back to the pool.
void shrinkAway(JewelItem* item, float delay) {
    // Ends an earlier destroy animation first, so the piece is not recycled twice.
    item->stopActionByTag(JewelItem::kTagDestroy);
    item->runTaggedAction(
        JewelItem::kTagDestroy,
        engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::ScaleTo::create(0.2f, 0),
             engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
}
}  // namespace

// The piece leaves the matrix at once, while its node lives on until the shrink ends after `delay`
// plus 0.2. The cell is therefore free for the falls before the animation is over.
void JewelGame::_destroyNormalItem(Jewel_Main_Struct cell, float delay) {
    JewelItem* item = _matrixItem.get(cell.x, cell.y);
    if (!item || _matrixNewSpecial.get(cell.x, cell.y) != 0) {
        return;
    }
    __callbackQuest(1, item, delay);
    // Scored before the points grow, so the first piece counts at the starting value: with an
    // origin of 10 and addEach of 2, three pieces count from 10, 12 and 14.
    _scorePiece(*item, delay);
    _movePoints += _scoring.addEach;
    item->stopActionByTag(JewelItem::kTagDestroy);
    item->removeSpecial(0.2f);
    shrinkAway(item, delay);
    _matrixItem.erase(cell.x, cell.y);
}

void JewelGame::_destroySpecialItem(Jewel_Main_Struct cell, float delay) {
    JewelItem* item = _matrixItem.get(cell.x, cell.y);
    if (!item) {
        return;
    }
    __callbackQuest(1, item, delay);
    // Here the points grow before scoring, so the bonus already counts for this piece as well as
    // for those after it.
    _movePoints += _scoring.addSpecial;
    _scorePiece(*item, delay);
    shrinkAway(item, delay);
    _matrixItem.erase(cell.x, cell.y);
}

// The piece glides into the target cell over `delay` and is then recycled. Unlike
// _destroyNormalItem, this makes no quest or score call.
void JewelGame::_destroyMergeItem(Jewel_Main_Struct cell, Jewel_Main_Struct target, float delay) {
    JewelItem* item = _matrixItem.get(cell.x, cell.y);
    if (!item) {
        return;
    }
    item->stopActionByTag(JewelItem::kTagDestroy);
    item->removeSpecial(0.2f);
    item->fadeTo(0.2f);
    item->runTaggedAction(
        JewelItem::kTagDestroy,
        engine::Sequence::create(
            {engine::MoveTo::create(delay, _getPositionByStruct(target)),
             engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
    _matrixItem.erase(cell.x, cell.y);
}

void JewelGame::_scorePiece(const JewelItem& item, float delay) {
    // Without points there is neither a label nor a score callback.
    if (_movePoints < 1) {
        return;
    }
    // The level counts as it stands when the piece is destroyed, not when its label pops up.
    const int shown = _scoring.worth(_movePoints, GameDefine::getInstance()->getLevelGame());
    _playEffectAddScore(item.getPosition(), item.getInformation().type, shown, delay);
}

void JewelGame::_playEffectAddScore(const engine::Vec2& position, int type, int shown,
                                    float delay) {
    static const engine::Color3B kColours[] = {{0, 0, 0},       {34, 179, 243}, {122, 204, 50},
                                               {238, 130, 66},  {175, 85, 255}, {231, 71, 61},
                                               {206, 206, 206}, {233, 205, 55}};
    // Types that are not colours use entry 0. The colour table is indexed by type, so a new colour
    // needs an entry of its own.
    const engine::Color3B colour = kColours[jewel::isColour(type) ? type : 0];
    engine::Node* label =
        JewelArt::label("+" + std::to_string(shown), "font/Riffic Free Medium.ttf", 35, colour);
    label->setPosition(position);
    label->setOpacity(0);
    label->setScale(0);
    _layerEffect->addChild(label, _height);
    // The label's actions run side by side, so each needs the delay in front of it. The fade lasts
    // 0.1 + 0.4 + 0.1 = 0.6, which is why the label is recycled at delay + 0.6; lengthening one
    // means adjusting the other.
    const auto later = [delay](engine::FiniteTimeAction* action) {
        return engine::Sequence::create({engine::DelayTime::create(delay), action});
    };
    label->runAction(later(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)})));
    label->runAction(later(engine::Sequence::create({engine::FadeTo::create(0.1f, 255),
                                                     engine::DelayTime::create(0.4f),
                                                     engine::FadeTo::create(0.1f, 0)})));
    label->runAction(later(engine::MoveBy::create(0.2f, engine::Vec2(0, 23))));
    label->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay + 0.6f),
         engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
    // The game scene adds exactly the number the player sees, once it has popped up.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay + 0.2f),
         engine::CallFunc::create([this, shown] { _call(callbackAddScore, shown); })}));
}

// Translates a destroyed thing into a quest code, with 0 for nothing to count. The casts are
// unchecked: kind 1 must come with a JewelItem, any other kind with a JewelBackground.
int JewelGame::_questCodeOf(int kind, engine::Node* thing) const {
    if (kind == 1) {
        const auto* item = static_cast<const JewelItem*>(thing);
        // The first match wins, so a piece yields one code. A butterfly that also carries a
        // special, for example, counts as QUEST_SPECIAL_BASE plus its destroy type and not as a
        // butterfly.
        if (item->getProperties(PROPERTY_PLAIN)) {
            return item->getInformation().type;
        }
        if (item->getDestroyType() != DESTROY_NONE) {
            return QUEST_SPECIAL_BASE + item->getDestroyType();
        }
        if (item->isButterfly()) {
            return QUEST_BUTTERFLY;
        }
        if (item->isBoomber()) {
            return QUEST_BOOMBER;
        }
        if (item->isClock()) {
            return QUEST_CLOCK;
        }
        if (item->isScient()) {
            return QUEST_SCIENT;
        }
        return 0;
    }
    const auto* overlay = static_cast<const JewelBackground*>(thing);
    if (overlay->getKind() != JewelBackground::kKindOverlay) {
        return 0;
    }
    return JewelBackground::questCode(overlay->getValue());
}

void JewelGame::__callbackQuest(const int& kind, engine::Node* thing, const float& delay) {
    if (!thing || !callbackSubQuest) {
        return;
    }
    const int code = _questCodeOf(kind, thing);
    if (code != 0) {
        callbackSubQuest(code, delay, 1);
    }
}

// Reports the new state to the scene as 1 for on and 2 for off. Switching on also refreshes the
// butterfly warning, since the board is then at rest.
void JewelGame::_enableTouch(bool on) {
    _canTouch = on;
    if (on) {
        // What the player or the scene starts next gets its own steps; the end-of-game
        // clearance never gives input back, so its rounds share one count and end.
        _cascadeSteps = 0;
        _startAllowUserTouch();
    }
    _call(callbackActionGameType, on ? 1 : 2);
}

void JewelGame::_startAllowUserTouch() {
    if (getGameConfig(CONFIG_BUTTERFLY) == 0) {
        return;
    }
    bool nearTop = false;
    // Scans the top three rows, 6 to 8 on a board 9 high; the lower bound of 0 covers boards with
    // fewer than three rows.
    for (int y = std::max(0, _height - 3); y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const JewelItem* item = _matrixItem.get(x, y);
            nearTop = nearTop || (item && item->isButterfly());
        }
    }
    // Called with false as well, so a warning can be withdrawn once no butterfly is near the top.
    _call(callbackEnableWarning, nearTop);
}

// Clears the level that a swap gave its two pieces. Left in place, it would still influence which
// member becomes the special in a later move.
void JewelGame::_resetPriorityLevel() {
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            if (JewelItem* item = _matrixItem.get(x, y)) {
                item->setPriorityLevel(0);
            }
        }
    }
}

void JewelGame::_resetLocalZOrder() {
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            if (JewelItem* item = _matrixItem.get(x, y)) {
                // Lower rows are drawn in front: on a board 9 high, row 0 gets 9 and row 8 gets 1.
                // _applyPlan uses the same formula for sliding pieces.
                item->setLocalZOrder(_height - y);
            }
        }
    }
}
