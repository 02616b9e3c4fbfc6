// Special pieces firing, collectables, and the overlays that take hits in place of a piece.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelBackground.h"
#include "game/board/JewelEffect.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"

namespace {
// Carries out hits on the board: _playEffectDestroy walks a firing special's target lists and
// hands the cells to the destroy methods, timing the blows to match the flames or beams. Cells
// that can't simply be destroyed go to _destroyItemHasLife, which updates the matrices at once
// while sprites and quest reports follow after a delay. Swapped specials and the end-of-game
// firing enter through _progressSpecialItem, whereas two colour specials clear the board here and
// then queue _fillItemInMatrix. The remaining methods turn plain touchable pieces into
// collectables, then move or collect them. They share _matrixItem with the firing code and queue
// follow-up steps with __delayAction.
constexpr float kStep = 0.2f;

// The index is the piece's colour type, so the order here and in kBursts has to match those type
// numbers. Both lookups test jewel::isColour before they index.
const char* const kFlames[] = {"",
                               "fx/blue_%d.png",
                               "fx/green_%d.png",
                               "fx/orange_%d.png",
                               "fx/purple_%d.png",
                               "fx/red_%d.png",
                               "fx/white_%d.png",
                               "fx/yellow_%d.png"};
const char* const kBursts[] = {"",
                               "fx/fx_blue_%d.png",
                               "fx/fx_green_%d.png",
                               "fx/fx_orange_%d.png",
                               "fx/fx_purple_%d.png",
                               "fx/fx_red_%d.png",
                               "fx/fx_white_%d.png",
                               "fx/fx_yellow_%d.png"};

// Goes last in a sequence, because the node is handed back at that point and no later step may
// count on it. The action passes in the node it runs on, so callers capture nothing.
engine::FiniteTimeAction* recycleSelf() {
    return engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); });
}
}  // namespace

// Lists 1 to 4 are the arms of a row, column or cross; list 5 holds the cells a colour special
// clears. The unit of wait depends on the path: it is multiplied by kStep when no colour is
// cleared, so 2 means 0.4 s, but it is taken as plain seconds when one is.
void JewelGame::_playEffectDestroy(const JewelTargets& targets, Jewel_Main_Struct special,
                                   float wait) {
    const auto colourTargets = targets.find(5);
    // A colour special without targets counts as not clearing, so it just destroys itself below.
    // This test also keeps the later division by the number of cells away from zero.
    const bool clearsColour = special.destroy == DESTROY_COLOR && colourTargets != targets.end() &&
                              !colourTargets->second.empty();
    if (special.destroy >= DESTROY_ROW && special.destroy <= DESTROY_CROSS) {
        playSound("sound/snd_effect_flame.mp3", 0);
        _playFlames(special);
        // A row or column may fill just some of the four lists, so a missing arm is skipped rather
        // than treated as an error.
        for (int key = 1; key <= 4; ++key) {
            const auto arm = targets.find(key);
            if (arm == targets.end()) {
                continue;
            }
            const JewelList& cells = arm->second;
            const auto n = static_cast<float>(cells.size());
            // Each arm sweeps outward from the special in 0.096 s.
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const Jewel_Main_Struct& cell = cells[i];
                // A special hit here fires in the next round instead.
                if (!_matrixItem.get(cell.x, cell.y) || _firesWhenHit(cell)) {
                    continue;
                }
                // The delay grows with the distance along the arm: with four cells the hits come
                // at 0.024, 0.048, 0.072 and 0.096 s. A short arm is spread over the same time as
                // a long one.
                const float d = static_cast<float>(i + 1) * kStep * 0.48f / n;
                if (_isCanDestroy(cell)) {
                    _destroyNormalItem(cell, d);
                } else {
                    _destroyItemHasLife(cell, d);
                }
            }
        }
    }
    if (!clearsColour) {
        _destroySpecialItem(special, wait * kStep);
        return;
    }
    const JewelList& cells = colourTargets->second;
    // Beams start l apart and each takes m to strike. With wait 1 and ten cells, l is 0.1 and m is
    // 0.5, so the beams start from 0 to 0.9 s and the last one strikes at 1.4 s.
    const float l = wait / static_cast<float>(cells.size());
    const float m = 5 * l;
    if (JewelItem* item = _matrixItem.get(special.x, special.y)) {
        item->playCharge();
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Jewel_Main_Struct& cell = cells[i];
        JewelItem* item = _matrixItem.get(cell.x, cell.y);
        // A cell emptied in the meantime gets no beam, but its time slot still passes, so the
        // other beams keep their timing.
        if (!item) {
            continue;
        }
        const float w = l * static_cast<float>(i);
        _playBeam(special, cell, w, m);
        playSound("sound/snd_effect_hyper.mp3", w);
        // This test comes first so that a special among the targets fires instead of being removed
        // as a plain piece. Its time, wait + m, is later than the last beam's strike by l, so the
        // colour is cleared before the next special goes off.
        if (_firesWhenHit(cell)) {
            _destroySpecialItem(cell, wait + m);
        } else if (item->getProperties(PROPERTY_PLAIN) && _isCanDestroy(cell)) {
            // Position and type are copied now because the burst plays after the delay, when the
            // piece may already be gone from the cell.
            const engine::Vec2 position = _getPositionByStruct(cell);
            const int type = item->getInformation().type;
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(w + m), engine::CallFunc::create([this, position, type] {
                     _playEffectBreak(position, type);
                 })}));
            _destroyNormalItem(cell, w + m);
        } else {
            _destroyItemHasLife(cell, w + m);
        }
    }
    // The firing special goes at wait, while the last beams are still on their way: at 1.0 s in
    // the ten-cell example, 0.4 s before the final strike.
    _destroySpecialItem(special, wait);
}

// Draws the flames and leaves the matrices alone; the cells they pass over are hit by
// _playEffectDestroy. A cross uses the shared picture whatever its colour, and so does a special
// whose type is not a colour.
void JewelGame::_playFlames(const Jewel_Main_Struct& special) {
    const std::string frames = special.destroy == DESTROY_CROSS ? "fx/fx_four_1_%d.png"
                               : jewel::isColour(special.type)  ? kFlames[special.type]
                                                                : "fx/fx_four_1_%d.png";
    // Rotation and travel have to agree. The flame points up at 0 degrees and turns clockwise, so
    // 90 goes with travel to the right and -90 with travel to the left.
    struct Arm {
        float rotation;
        engine::Vec2 travel;
    };
    std::vector<Arm> arms;
    if (special.destroy == DESTROY_ROW || special.destroy == DESTROY_CROSS) {
        arms.push_back({-90, {-920, 0}});
        arms.push_back({90, {920, 0}});
    }
    if (special.destroy == DESTROY_COLUMN || special.destroy == DESTROY_CROSS) {
        arms.push_back({0, {0, 920}});
        arms.push_back({180, {0, -920}});
    }
    // One reading of the trail's file serves every arm.
    const std::optional<engine::ParticleConfig> trail =
        engine::ParticleSystem::readFile("bullet.plist");
    for (const Arm& arm : arms) {
        char first[64];
        std::snprintf(first, sizeof first, frames.c_str(), 1);
        engine::Node* flame = JewelArt::sprite(first);
        flame->setAnchorPoint(engine::Vec2(0.5f, 0.75f));
        flame->setPosition(_getPositionByStruct(special));
        flame->setRotation(arm.rotation);
        // The flame starts flat and opens to double size in 0.12 s before it travels for 0.48 s,
        // so it is handed back after 0.6 s. The frame animation is a separate endless action, so
        // it plays through both phases.
        flame->setScaleY(0);
        flame->runAction(engine::RepeatForever::create(JewelArt::frames(frames, 1, 6, 0.05f)));
        // If the trail's file can't be read, the flame still flies, just without a trail.
        if (trail) {
            JewelArt::addTrail(flame, *trail, "bullet.plist", _reducedMotion);
        }
        flame->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.12f, 2.0f),
                                      engine::MoveBy::create(0.48f, arm.travel), recycleSelf()}));
        _layerEffect->addChild(flame, 30);
    }
}

// The beam waits w and then lives for exactly m, so it ends at w + m, the moment at which the
// caller has the target cell hit.
void JewelGame::_playBeam(const Jewel_Main_Struct& special, const Jewel_Main_Struct& target,
                          float w, float m) {
    const float height = static_cast<float>(_height) * jewel::kCellSize;
    const engine::Vec2 from = _getPositionByStruct(special);
    const engine::Vec2 to = _getPositionByStruct(target);
    engine::Node* beam = JewelArt::sprite("fx/fx_special_3_1.png");
    beam->setAnchorPoint(engine::Vec2(0.5f, 0));
    beam->setOpacity(0);
    beam->setPosition(from - engine::Vec2(0, 180));
    beam->runAction(
        engine::RepeatForever::create(JewelArt::frames("fx/fx_special_3_%d.png", 1, 5, 0.1f)));
    // The moving parts take 0.15, 0.35, 0.35 and 0.15 of m, which add up to m; the fade-in runs
    // inside the first. With m at 0.5 the beam rises until 0.075 s, leaves upward until 0.25 s,
    // comes down on the target until 0.425 s and fades by 0.5 s. The jump to the target's column
    // and the flip happen a board's height above the target.
    beam->runAction(engine::Sequence::create(
        {engine::DelayTime::create(w),
         engine::Spawn::create({engine::MoveBy::create(0.15f * m, engine::Vec2(0, 100)),
                                engine::FadeIn::create(0.105f * m)}),
         engine::MoveBy::create(0.35f * m, engine::Vec2(0, height)),
         engine::Place::create(to + engine::Vec2(0, height)),
         engine::CallFuncN::create([](engine::Node* node) { node->setScaleY(-node->getScaleY()); }),
         engine::MoveTo::create(0.35f * m, to - engine::Vec2(0, 15)),
         engine::FadeOut::create(0.15f * m), recycleSelf()}));
    _layerEffect->addChild(beam, 40);
}

// The break sound plays for every type, but a picture follows just for colours and JEWEL_SPECIAL.
// That check also guards the index into kBursts.
void JewelGame::_playEffectBreak(const engine::Vec2& position, int type) {
    playSound("sound/snd_box_break.mp3", 0);
    const bool colour = jewel::isColour(type);
    if (!colour && type != JEWEL_SPECIAL) {
        return;
    }
    const std::string frames = colour ? kBursts[type] : "fx/fx_bom_%d.png";
    char first[64];
    std::snprintf(first, sizeof first, frames.c_str(), 1);
    engine::Node* burst = JewelArt::sprite(first);
    burst->setPosition(position);
    burst->runAction(engine::Sequence::create(
        {JewelArt::frames(frames, 1, colour ? 6 : 9, 0.1f), recycleSelf()}));
    _layerEffect->addChild(burst, 20);
}

// Takes one hit for a cell that can't simply be destroyed. A butterfly, boomber or clock is
// removed from the matrix first, then the overlay on the same cell is dealt with. A cell without a
// piece is left as it is, overlay included.
void JewelGame::_destroyItemHasLife(Jewel_Main_Struct cell, float delay) {
    JewelItem* item = _matrixItem.get(cell.x, cell.y);
    if (!item) {
        return;
    }
    // Whatever still waits under these two tags is dropped first, so it can't run on top of what
    // this hit sets off.
    item->stopActionByTag(JewelItem::kTagDestroy);
    item->stopActionByTag(JewelItem::kTagIce);
    const float questDelay = delay + kStep;
    if (item->isButterfly()) {
        // With nobody to receive the butterfly it stays on the board, and the hit ends here
        // without touching the overlay.
        if (!callbackCatchButterfly) {
            return;
        }
        item->stopActionByTag(JewelItem::kTagMove);
        item->getBody()->stopActionByTag(JewelItem::kTagSquash);
        // The hand-over runs on the butterfly's own clock, so it goes if the piece goes.
        item->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::CallFuncN::create([this](engine::Node* n) {
                 _call(callbackCatchButterfly, static_cast<JewelItem*>(n), 0.0f);
             })}));
        __callbackQuest(1, item, questDelay);
        _matrixItem.erase(cell.x, cell.y);
    } else if (item->isBoomber()) {
        item->stopAllActions();
        // Resting pieces are layered by _height minus their row, which is at most _height, so
        // _height + 1 lifts this one over its neighbours as it rises.
        item->setLocalZOrder(_height + 1);
        // The burst's place is worked out before the piece moves: one cell up, where the rise
        // ends.
        const engine::Vec2 above = item->getPosition() + engine::Vec2(0, jewel::kCellSize);
        const int type = item->getInformation().type;
        item->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::MoveBy::create(kStep, engine::Vec2(0, jewel::kCellSize)), recycleSelf()}));
        // The burst runs on the board rather than on the piece, because the piece is recycled at
        // that same moment, delay + kStep.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay + kStep),
             engine::CallFunc::create([this, above, type] { _playEffectBreak(above, type); })}));
        __callbackQuest(1, item, questDelay);
        _matrixItem.erase(cell.x, cell.y);
    } else if (item->isClock()) {
        item->stopAllActions();
        item->setLocalZOrder(_height + 1);
        item->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::MoveBy::create(kStep, engine::Vec2(0, jewel::kCellSize)),
             engine::FadeOut::create(kStep), engine::DelayTime::create(kStep), recycleSelf()}));
        // The timer callback and the sound come at once, while the sprite still waits out its
        // delay before it rises and fades.
        _call(callbackAddTimer);
        playSound("sound/snd_clock_activated.mp3", 0);
        __callbackQuest(1, item, questDelay);
        _matrixItem.erase(cell.x, cell.y);
    }
    // A collectable taken from under an overlay takes the overlay with it, as a plain piece's
    // hit breaks it: a lock or ice left on the emptied cell would keep it shut for good, since
    // nothing falls into it and an empty cell is never hit.
    JewelBackground* overlay = _matrixBreak.get(cell.x, cell.y);
    if (!overlay || overlay->getKind() != JewelBackground::kKindOverlay) {
        return;
    }
    // The overlay is reported and told to break before its cell is erased, so it is still held by
    // the matrix for both calls. _matrixBlock is left to the cases below: ice and locks clear it,
    // a cover doesn't.
    const auto breakOverlay = [&] {
        __callbackQuest(2, overlay, questDelay);
        overlay->destroyBreak(delay);
        _matrixBreak.erase(cell.x, cell.y);
    };
    switch (overlay->getValue()) {
        case OVERLAY_COVER:
            _layerEffect->addChild(JewelEffect::create(EFFECT_ICE, overlay->getPosition(), delay));
            breakOverlay();
            break;
        case OVERLAY_ICE:
        case OVERLAY_ICE_TWO: {
            // The piece is looked up again because the branches above may have erased it; the
            // pointer from the start of the method would not show that.
            JewelItem* frozen = _matrixItem.get(cell.x, cell.y);
            if (!frozen) {
                breakOverlay();  // its collectable is gone: no piece is left in the ice
                _matrixBlock.set(cell.x, cell.y, 0);
                break;
            }
            // A frozen piece with no life left has already taken its last hit, so a further one in
            // the same round changes nothing.
            if (frozen->getLifeNumber() <= 0) {
                break;
            }
            // The ice outlasts a hit just in this case: OVERLAY_ICE_TWO over a piece with more
            // than one life. Overlay and block both stay, so the cell remains shut. Otherwise the
            // ice breaks and the cell opens, but the piece keeps its place in the matrix.
            if (overlay->getValue() == OVERLAY_ICE_TWO && frozen->getLifeNumber() > 1) {
                frozen->setLife(1, 1, delay);
                break;
            }
            frozen->setLife(1, 0, delay);
            breakOverlay();
            _matrixBlock.set(cell.x, cell.y, 0);
            break;
        }
        case OVERLAY_LOCK:
            _layerEffect->addChild(JewelEffect::create(EFFECT_LOCK, overlay->getPosition(), delay));
            breakOverlay();
            _matrixBlock.set(cell.x, cell.y, 0);
            break;
        default:
            break;
    }
}

// Expects at least one of the two pieces to be a colour special: if a is not one, b is taken for
// it. Empty cells or the same cell twice end the call before any state is changed.
void JewelGame::_swapSpecialItem(Jewel_Main_Struct a, Jewel_Main_Struct b) {
    JewelItem* pa = _matrixItem.get(a.x, a.y);
    JewelItem* pb = _matrixItem.get(b.x, b.y);
    if (!pa || !pb || a == b) {
        return;
    }
    // The check map is wiped before the two cells are marked, since the other order would lose the
    // marks.
    _resetMapCheck();
    _matrixCheck.set(a.x, a.y, 1);
    _matrixCheck.set(b.x, b.y, 1);
    _enableHint(false);
    if (pa->getDestroyType() == DESTROY_COLOR && pb->getDestroyType() == DESTROY_COLOR) {
        _destroyAllMap(a, b);
        return;
    }
    JewelItem* colour = pa->getDestroyType() == DESTROY_COLOR ? pa : pb;
    JewelItem* other = colour == pa ? pb : pa;
    // The special clears the colour it was swapped with; the partner goes with the plain group.
    _currentType = other->getInformation().type;
    _progressSpecialItem({}, {{colour->getInformation(), other->getInformation()}});
}

// Both specials move onto b, and a shock wave spreads from there, hitting pieces in order of
// distance. The matrices are worked through in this one call; the delays shape what the player
// sees.
void JewelGame::_destroyAllMap(Jewel_Main_Struct a, Jewel_Main_Struct b) {
    JewelItem* pa = _matrixItem.get(a.x, a.y);
    JewelItem* pb = _matrixItem.get(b.x, b.y);
    if (!pa || !pb) {
        return;
    }
    // Colour specials are counted before anything is destroyed, and the count includes the two
    // that were swapped.
    int specials = 0;
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            const JewelItem* item = _matrixItem.get(x, y);
            specials += item && item->getDestroyType() == DESTROY_COLOR ? 1 : 0;
        }
    }
    if (specials > 0) {
        _call(callbackAddSpecial, specials);
    }
    const engine::Vec2 centre = _getPositionByStruct(b);
    pa->setLocalZOrder(_height + 2);
    pa->moveTo(b, centre, kStep);
    pb->moveTo(b, centre, kStep);
    // The radius is the distance from b to the farthest corner, so the wave covers the board
    // wherever the swap took place.
    float radius = 0;
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{_width - 1, 0},
                                 std::pair{0, _height - 1}, std::pair{_width - 1, _height - 1}}) {
        radius = std::max(radius, centre.distance(_getPositionByXY(cx, cy)));
    }
    // The extra 5 percent keeps r / radius below 1 even at the farthest corner, so the push below
    // points outward for each piece away from the centre.
    radius *= 1.05f;
    // The wave needs 0.1 s per cell: a radius of 10.5 cells gives 1.05 s.
    const float wave = radius / jewel::kCellSize * 0.1f;
    engine::Node* shock = JewelArt::sprite("fx/fx_special.png");
    shock->setPosition(centre);
    shock->setScale(0);
    // The floor of 1 avoids a division by zero when the picture has no width.
    const float halfWidth = std::max(1.0f, shock->getContentSize().width / 2);
    // The picture grows to 1.5 radii in 1.5 waves, which is one radius per wave. The pieces' delay
    // e uses the same speed and the same kStep start, so the ring's edge meets each piece as it is
    // pushed. Changing one of the two timings means changing the other.
    shock->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kStep),
         engine::ScaleTo::create(1.5f * wave, 1.5f * (radius / halfWidth)),
         engine::DelayTime::create(wave), engine::FadeOut::create(0.6f), recycleSelf()}));
    _layerEffect->addChild(shock, 50);
    playSound("sound/snd_special_2.mp3", wave / 2);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            JewelItem* item = _matrixItem.get(x, y);
            const Jewel_Main_Struct cell{x, y};
            if (!item || cell == a || cell == b) {
                continue;
            }
            const engine::Vec2 offset = _getPositionByXY(x, y) - centre;
            const float r = offset.length();
            const float e = radius > 0 ? wave * r / radius + kStep : kStep;
            // Pieces near the centre move by almost half their distance and far ones by little: at
            // half the radius the push is a quarter of the distance.
            item->pushOut(offset * (0.5f * (1 - r / radius)), e);
            // A scient is pushed but not destroyed; it leaves the board through _collectScients.
            if (item->isScient()) {
                continue;
            }
            if (item->hasIce() || _matrixBreak.get(x, y) || !_isCanDestroy(cell)) {
                _destroyItemHasLife(cell, e + kStep);
            } else {
                _destroyNormalItem(cell, e + kStep);
            }
        }
    }
    pa->runAction(engine::ScaleTo::create(kStep, 0));
    _destroyNormalItem(a, 0);
    // The clear-map bonus goes to the last special's points only.
    _movePoints += _scoring.clearMap;
    _destroyNormalItem(b, kStep);
    _movePoints -= _scoring.clearMap;
    _playEffectBreak(centre, pb->getInformation().type);
    // The refill has to wait for the last hit. With wave at 1.05 s the farthest corner is hit at
    // 1.4 s, and the refill starts at 1.975 s.
    __delayAction(kTagCascade, 1.5f * wave + 0.4f, [this] { _fillItemInMatrix(); });
}

// Lists the pieces that may be turned into something else; specials, collectables and shut cells
// must not be overwritten. A negative row means the whole board.
std::vector<JewelItem*> JewelGame::_plainTouchablePieces(int onlyRow) const {
    std::vector<JewelItem*> pieces;
    for (int y = 0; y < _height; ++y) {
        if (onlyRow >= 0 && y != onlyRow) {
            continue;
        }
        for (int x = 0; x < _width; ++x) {
            JewelItem* item = _matrixItem.get(x, y);
            if (item && item->getProperties(PROPERTY_PLAIN) &&
                _isCanTouch(Jewel_Main_Struct{x, y})) {
                pieces.push_back(item);
            }
        }
    }
    return pieces;
}

JewelItem* JewelGame::_pickAny(const std::vector<JewelItem*>& pieces) {
    // An empty list must be caught here, because the random range would otherwise run from 0 to
    // -1.
    if (pieces.empty()) {
        return nullptr;
    }
    return pieces[static_cast<std::size_t>(engine::random(0, static_cast<int>(pieces.size()) - 1))];
}

int JewelGame::_addSpecialInMatrix() {
    JewelItem* chosen = _pickAny(_plainTouchablePieces());
    if (!chosen) {
        return 0;
    }
    // Input stays off for the second that the change takes, so the piece can't be swapped halfway
    // through.
    _enableTouch(false);
    chosen->setUpToSpecial(1.0f, DESTROY_COLOR);
    _call(callbackEffectUpSpecial, chosen->getInformation());
    playSound("sound/snd_add_hyper.mp3", 1.0f);
    __delayAction(kTagCascade, 1.0f, [this] { _enableTouch(true); });
    return 1;
}

int JewelGame::_addBoomberInMatrix() {
    JewelItem* chosen = _pickAny(_plainTouchablePieces());
    if (!chosen) {
        return 0;
    }
    chosen->setUpToBoomber(0);
    return 1;
}

// Adds at most one clock per call, and none once the board holds the level's maximum. Both limits
// are read from the map's settings under a key that ends in the level number.
int JewelGame::_addClockInMatrix() {
    const std::string level = std::to_string(GameDefine::getInstance()->getLevelGame());
    const int most = _mapConfig.getSetting("max_clock_level_" + level);
    const int per = _mapConfig.getSetting("per_clock_level_" + level);
    int clocks = 0;
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            const JewelItem* item = _matrixItem.get(x, y);
            clocks += item && item->isClock() ? 1 : 0;
        }
    }
    if (clocks >= most) {
        return 0;
    }
    // "per" is the chance in percent that no clock comes this time.
    const int draw = engine::random(0, 10000);
    // The draw has steps of a hundredth of a percent. With per at 30, draws up to 2999 give 29.99
    // or less and bring no clock, while 3000 and above go on; with per at 0 the chance never
    // blocks one.
    if (static_cast<float>(per) > static_cast<float>(draw) / 100.0f) {
        return 0;
    }
    JewelItem* chosen = _pickAny(_plainTouchablePieces());
    if (!chosen) {
        return 0;
    }
    chosen->setUpToClock(0);
    playSound("sound/snd_effect_clock.mp3", 0);
    return 1;
}

// Finds the highest row that has at least one existing cell, or -1 when the board has none.
int JewelGame::_entryRow() const {
    for (int y = _height - 1; y >= 0; --y) {
        for (int x = 0; x < _width; ++x) {
            if (_matrixDrop.get(x, y) == 0) {
                return y;
            }
        }
    }
    return -1;
}

// Used both for collecting scients and for placing the arrows, so the marked cell is the one that
// counts. Row 7 is returned untested when rows 0 to 6 have no cell.
int JewelGame::_exitRow(int x) const {
    // The lowest cell of the column that exists, looking no higher than row 7.
    for (int y = 0; y < 7; ++y) {
        if (_matrixDrop.get(x, y) == 0) {
            return y;
        }
    }
    return 7;
}

int JewelGame::_addScientInMatrix() {
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            const JewelItem* item = _matrixItem.get(x, y);
            if (item && item->isScient()) {
                return 0;
            }
        }
    }
    const int row = _entryRow();
    // The -1 has to be caught before the call, since _plainTouchablePieces would read it as the
    // whole board and a scient could start anywhere.
    JewelItem* chosen = row < 0 ? nullptr : _pickAny(_plainTouchablePieces(row));
    if (!chosen) {
        return 0;
    }
    chosen->setUpToScient(0);
    playSound("sound/snd_add_hyper.mp3", 0);
    return 1;
}

void JewelGame::_collectScients(bool& collected) {
    collected = false;
    for (int x = 0; x < _width; ++x) {
        const int exit = _exitRow(x);
        JewelItem* item = _matrixItem.get(x, exit);
        if (!item || !item->isScient()) {
            continue;
        }
        // The game scene takes the piece; keep it alive until its report is made.
        const engine::RefPtr<JewelItem> keep(item);
        item->stopAllActions();
        item->setLocalZOrder(_height + 1);
        // The cell is emptied before the callback runs, so the board no longer owns the piece when
        // the scene receives it.
        _matrixItem.erase(x, exit);
        _call(callbackAddScient, item, 0.0f);
        __callbackQuest(1, item, 1.0f);
        collected = true;
    }
}

// Adds one arrow per column on each call, so it is meant to be called once per board. The two
// moves cancel out, which keeps the arrow from drifting.
void JewelGame::createDropArrow() {
    for (int x = 0; x < _width; ++x) {
        engine::Node* arrow = JewelArt::sprite("ingame/img_items_place.png");
        arrow->setAnchorPoint(engine::Vec2(0.5f, 1));
        arrow->setPosition(_getPositionByXY(x, _exitRow(x)) - engine::Vec2(0, 46));
        arrow->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(0.2f, engine::Vec2(0, -5)),
                                      engine::MoveBy::create(0.2f, engine::Vec2(0, 5))})));
        _layerTop->addChild(arrow);
    }
}

// New butterflies start in row 0, so they have the full height of the board to climb.
int JewelGame::_addButterflyInBottomMatrix() {
    if (JewelItem* chosen = _pickAny(_plainTouchablePieces(0))) {
        chosen->setUpToButterfly(0);
    }
    return 1;
}

// Returns false when a butterfly already stands in the top row, and in that case none of them
// moves. Otherwise each one trades places with the piece above it.
bool JewelGame::_riseButterflies() {
    std::vector<Jewel_Main_Struct> butterflies;
    for (int y = _height - 1; y >= 0; --y) {
        for (int x = 0; x < _width; ++x) {
            JewelItem* item = _matrixItem.get(x, y);
            if (!item || !item->isButterfly()) {
                continue;
            }
            if (y == _height - 1) {
                // It would fly off the board: the game is lost, whatever was still to come.
                const engine::RefPtr<JewelItem> keep(item);
                stopAllActions();
                _matrixItem.erase(x, y);
                _call(callbackEndGameButterfly, item, 0.0f);
                return false;
            }
            butterflies.push_back(Jewel_Main_Struct{x, y});
        }
    }
    // The list runs from the top row down, which matters for stacked butterflies. With two at rows
    // 3 and 4, the upper goes to 5 first and the lower then takes 4. In the other order they would
    // swap with each other, and one would stay at row 3.
    for (const Jewel_Main_Struct& cell : butterflies) {
        _swapTwoPos(cell, Jewel_Main_Struct{cell.x, cell.y + 1});
    }
    if (!butterflies.empty()) {
        __delayAction(kTagCascade, kStep, [this] { _destroyAndMergeItemInMatrix(); });
    }
    return true;
}

void JewelGame::_upButterflyInMatrix() {
    _riseButterflies();
}

// With no specials left the quest check follows at once. Otherwise they fire as one group, and
// _currentType gets a random colour because there is no swap partner to supply one.
void JewelGame::_destroyAllSpecialInMatrix() {
    _endGamed = true;
    JewelList specials;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const JewelItem* item = _matrixItem.get(x, y);
            if (item && item->getDestroyType() != DESTROY_NONE) {
                specials.push_back(item->getInformation());
            }
        }
    }
    if (specials.empty()) {
        _call(callbackEndGameCheckQuest);
        return;
    }
    _currentType = getRandomType();
    _progressSpecialItem({}, {specials});
}

// Each feature counts down once per arming, and the flag is used up here, so a second call without
// re-arming changes nothing. With a period of 3 the third armed call fires and reloads the
// counter.
JewelGame::Periodic JewelGame::_runPeriodicFeatures() {
    Periodic result;
    for (const int key : {static_cast<int>(CONFIG_BUTTERFLY), static_cast<int>(CONFIG_CLOCK)}) {
        const int period = getGameConfig(key);
        if (period <= 0 || _gameConfigArmed[key] == 0) {
            continue;
        }
        _gameConfigArmed[key] = 0;
        if (--_gameConfigCount[key] > 0) {
            continue;
        }
        // Tells the caller not to switch input back on, because the waits queued below do that
        // later.
        result.giveInput = false;
        if (key == CONFIG_BUTTERFLY) {
            // These waits are queued before _riseButterflies runs, so its stopAllActions on a loss
            // comes after them and its own cascade is queued last. The new butterfly comes after
            // kStep, so it isn't carried up in this round.
            __delayAction(kTagSide, kStep, [this] {
                _addButterflyInBottomMatrix();
                _resetLocalZOrder();
            });
            __delayAction(kTagCascade, 2 * kStep, [this] { _enableTouch(true); });
            if (!_riseButterflies()) {
                result.lost = true;
                return result;
            }
        } else {
            __delayAction(kTagSide, kStep, [this] {
                _addClockInMatrix();
                _resetLocalZOrder();
            });
            __delayAction(kTagCascade, 2 * kStep, [this] { _enableTouch(true); });
        }
        _resetLocalZOrder();
        _gameConfigCount[key] = period;
    }
    return result;
}
