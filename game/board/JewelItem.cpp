/*
 * Draws and animates one board piece and remembers what kind it is. The nodes are nested: the
 * piece itself moves between cells, its body squashes and carries the kind markers, and the
 * picture inside blinks, so these effects run together without overwriting one another. The
 * setters for kind and life record the new state at once and leave the change of look to a delayed
 * action, so the state can run ahead of what is on screen. Action tags decide what replaces what:
 * a movement replaces a movement, and a change of kind replaces one still waiting.
 */
#include "game/board/JewelItem.h"

#include <array>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "game/board/JewelArt.h"

namespace {

// The art of one colour. The idle entry is a numbered frame pattern, played from 0 with
// lastIdleFrame as its end number.
struct PieceLook {
    const char* still;
    const char* idle;
    int lastIdleFrame;
    const char* bomb;
    const char* monster;
    const char* fire;
};

// Indexed by colour 1-7; entry 0 stands for anything without a colour of its own.
const std::array<PieceLook, 8> kLooks = {{
    {"ingame/pot_green.png", "", 0, "", "", ""},
    {"ingame/pot_blue.png", "effect/blue_0%d.png", 6, "ingame/bomb_blue.png",
     "ingame/monster_blue.png", "ingame/fire_blue.png"},
    {"ingame/pot_green.png", "effect/green_0%d.png", 9, "ingame/bomb_green.png",
     "ingame/monster_green.png", "ingame/fire_green.png"},
    {"ingame/pot_orange.png", "effect/orange_0%d.png", 7, "ingame/bomb_orange.png",
     "ingame/monster_orange.png", "ingame/fire_orange.png"},
    {"ingame/pot_purple.png", "effect/purple_0%d.png", 7, "ingame/bomb_purple.png",
     "ingame/monster_purple.png", "ingame/fire_purple.png"},
    {"ingame/pot_red.png", "effect/red_0%d.png", 8, "ingame/bomb_red.png", "ingame/monster_red.png",
     "ingame/fire_red.png"},
    {"ingame/pot_white.png", "effect/white_0%d.png", 6, "ingame/bomb_white.png",
     "ingame/monster_white.png", "ingame/fire_white.png"},
    {"ingame/pot_yellow.png", "effect/yellow_0%d.png", 6, "ingame/bomb_yellow.png",
     "ingame/monster_yellow.png", "ingame/fire_yellow.png"},
}};

// A type that is not a colour falls back to entry 0, which keeps the index inside the table and
// still gives a pot to draw.
const PieceLook& lookOf(int type) {
    return kLooks[static_cast<std::size_t>(jewel::isColour(type) ? type : 0)];
}

// The body's origin lies half a cell below the piece's, so a child placed at this height in the
// body is back at the cell's centre.
constexpr float kHalfCell = jewel::kCellSize / 2;
// Where the clock badge sits in the body (whose origin is the cell's bottom centre).
const engine::Vec2 kClockBadge(26, 70);

// A thin halo of petals in the butterfly's own colour (the flame texture carries it), drawn
// normally rather than added up, so it never washes the butterfly out to white.
engine::ParticleConfig butterflyHalo(const std::string& fire, bool thinned) {
    engine::ParticleConfig halo = engine::ParticleConfig::flower();
    halo.textureFileName = fire;
    halo.maxParticles = thinned ? 28 / JewelArt::kThinning : 28;
    halo.life = 1.4f;
    halo.lifeVariance = 0.3f;
    halo.speed = 52;
    halo.speedVariance = 8;
    halo.startSize = 14;
    halo.startSizeVariance = 4;
    halo.finishSize = 6;
    halo.startColor = engine::Color4F(1, 1, 1, 0.8f);
    halo.startColorVariance = engine::Color4F(0, 0, 0, 0.1f);
    halo.finishColor = engine::Color4F(1, 1, 1, 0);
    // Petals are born as fast as they die, which holds the halo near its maximum: 28 petals living
    // 1.4 s need 20 a second.
    halo.emissionRate = static_cast<float>(halo.maxParticles) / halo.life;
    halo.blend = engine::BlendMode::Normal;
    return halo;
}

// Delay and action form one sequence, so the caller can run the pair under a single tag and a
// replacement cancels both.
engine::Sequence* after(float delay, engine::FiniteTimeAction* action) {
    return engine::Sequence::create({engine::DelayTime::create(delay), action});
}

}  // namespace

// Turning this on has to undo whatever the stopped animations left half done. Turning it off only
// clears the flag; the blink comes back the next time setInformation starts the idle.
void JewelItem::setReducedMotion(bool reduced) {
    _reducedMotion = reduced;
    if (!reduced) {
        return;
    }
    // The still goes back only if the blink was running. A bomb or butterfly has already stopped
    // its blink, and its picture must not be replaced by the pot.
    if (_picture->getActionByTag(kTagIdle)) {
        _picture->stopActionByTag(kTagIdle);
        _showPicture(lookOf(_information.type).still);
    }
    if (_body->getActionByTag(kTagSquash)) {
        _body->stopActionByTag(kTagSquash);
        _body->setScale(1);
    }
}

JewelItem* JewelItem::create() {
    return engine::makeAutoreleased<JewelItem>();
}

bool JewelItem::init() {
    if (!Node::init()) {
        return false;
    }
    // Opacity cascades from here through the body, so fading the piece fades what stands in it.
    setCascadeOpacityEnabled(true);
    // The piece stands on the bottom edge of its cell and squashes from there.
    _body = engine::Node::create();
    _body->setAnchorPoint(engine::Vec2(0.5f, 0));
    _body->setPosition(0, -kHalfCell);
    _body->setCascadeOpacityEnabled(true);
    addChild(_body);
    // The green pot holds the place until setInformation picks the real picture.
    _picture = JewelArt::sprite("ingame/pot_green.png");
    _picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    _body->addChild(_picture);
    return true;
}

// Takes a whole new record and redraws the picture from it. The boomber, clock and scient flags,
// the destroy type and their markers are left as they were.
void JewelItem::setInformation(const Jewel_Main_Struct& information) {
    _information = information;
    _picture->stopAllActions();
    // A fade or a butterfly's pulse that was just stopped may have left the picture partly
    // transparent.
    _picture->setOpacity(255);
    if (_butterflyParticles) {
        JewelArt::recycle(_butterflyParticles);
        _butterflyParticles = nullptr;
        _butterfly = false;
    }
    _startIdle();
}

void JewelItem::_showPicture(const std::string& frame) {
    JewelArt::setFrame(_picture, frame);
}

// A colour special loops its own animation, even under reduced motion. Other pieces show their
// still, and only a real colour with motion allowed goes on to blink.
void JewelItem::_startIdle() {
    const int type = _information.type;
    if (type == JEWEL_SPECIAL) {
        _showPicture("ingame/special.png");
        _picture->runAction(engine::RepeatForever::create(
            JewelArt::frames("effect/tron-animation_%d.png", 0, 15, 0.05f)));
        return;
    }
    _showPicture(lookOf(type).still);
    if (!jewel::isColour(type) || _reducedMotion) {
        return;
    }
    // Each piece blinks on its own phase so the board never pulses in step.
    const float phase = static_cast<float>(engine::lookRandom(1, 10)) / 10;
    // The phase is 0.1 to 1 s and the period 5 to 10 s, so the closing wait stays positive. With
    // phase 0.3 and period 7.2 the piece waits 0.3 s, blinks, then rests 6.9 s. Both are drawn
    // once and repeat in every loop.
    const float period = static_cast<float>(engine::lookRandom(50, 100)) / 10;
    const std::string still = lookOf(type).still;
    engine::Node* picture = _picture;
    // The tag lets setReducedMotion and setUpToBoomber stop the blink without touching the
    // picture's other actions.
    _picture->runTaggedAction(
        kTagIdle, engine::RepeatForever::create(engine::Sequence::create({
                      engine::DelayTime::create(phase),
                      JewelArt::frames(lookOf(type).idle, 0, lookOf(type).lastIdleFrame, 0.1f),
                      engine::CallFunc::createForLooks(
                          [picture, still] { JewelArt::setFrame(picture, still); }),
                      engine::DelayTime::create(period - phase),
                  })));
}

// Answers from the recorded state, not from what is drawn, so a kind counts while its look is
// still waiting for its delay. Unknown properties are false.
bool JewelItem::getProperties(int property) const {
    const int type = _information.type;
    switch (property) {
        case PROPERTY_SELECT:
            return _selection != nullptr;
        case PROPERTY_MATCH:
            // Kind and ice do not matter here: a bomb or butterfly matches by its colour. A scient
            // never does, because its type was set to JEWEL_NONE.
            return type != JEWEL_NONE && type != JEWEL_SPECIAL;
        case PROPERTY_TOUCH:
            return true;
        case PROPERTY_PLAIN:
            // Ice is not looked at, so an iced piece without a special kind still counts as plain.
            return type != JEWEL_NONE && type != JEWEL_SPECIAL && _destroyType == DESTROY_NONE &&
                   !_butterfly && !_boomber && !_clock && !_scient;
        case PROPERTY_BUTTERFLY:
            return _butterfly;
        case PROPERTY_HINT:
            return _hint != nullptr;
        default:
            return false;
    }
}

// Only selection and hint can be switched; other properties are ignored. The double pointer lets
// one body of code create and clear either marker.
void JewelItem::setProperties(int property, bool on) {
    engine::Node** marker = nullptr;
    if (property == PROPERTY_SELECT) {
        marker = &_selection;
    } else if (property == PROPERTY_HINT) {
        marker = &_hint;
    } else {
        return;
    }
    if (!on) {
        if (*marker) {
            JewelArt::recycle(*marker);
            *marker = nullptr;
        }
        return;
    }
    // Switching on twice keeps the marker already there, with its animation running on, instead of
    // stacking a second one.
    if (*marker) {
        return;
    }
    if (property == PROPERTY_SELECT) {
        *marker = JewelArt::sprite("ingame/fx_hint_1.png");
        (*marker)->runAction(
            engine::RepeatForever::create(JewelArt::frames("ingame/fx_hint_%d.png", 1, 6, 0.1f)));
    } else {
        *marker = JewelArt::sprite("fx/fx_hint.png");
        (*marker)->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 90.0f)));
    }
    // The negative order puts the marker behind the body.
    addChild(*marker, -1);
}

// Copies only column and row. The piece keeps its own type, whatever type the cell record carries,
// and reports its destination before the animation gets there.
void JewelItem::_takeCell(const Jewel_Main_Struct& cell) {
    _information.x = cell.x;
    _information.y = cell.y;
    // Any new movement replaces a fall still waiting for its slide.
    _pendingFall.reset();
}

// Differs from moveTo only in the easing: this one draws back before it leaves, while moveTo
// overshoots the target and settles.
void JewelItem::swapTo(const Jewel_Main_Struct& cell, const engine::Vec2& position,
                       float duration) {
    _takeCell(cell);
    runTaggedAction(kTagMove,
                    engine::EaseBackIn::create(engine::MoveTo::create(duration, position)));
}

void JewelItem::moveTo(const Jewel_Main_Struct& cell, const engine::Vec2& position,
                       float duration) {
    _takeCell(cell);
    runTaggedAction(kTagMove,
                    engine::EaseBackOut::create(engine::MoveTo::create(duration, position)));
}

void JewelItem::dropTo(const Jewel_Main_Struct& cell, const engine::Vec2& position,
                       float duration) {
    _takeCell(cell);
    // Taking the cell has just cleared any earlier waiting fall, so if several drops arrive during
    // one slide only the latest is kept.
    if (_navigating) {
        // A piece still sliding sideways finishes the slide before it falls: the slide's own
        // end starts the fall, so the slide is seen whole.
        _pendingFall = Fall{position, duration};
        return;
    }
    _fall(position, duration);
}

void JewelItem::_fall(const engine::Vec2& position, float duration) {
    _pendingFall.reset();
    runTaggedAction(kTagMove,
                    engine::EaseBounceOut::create(engine::MoveTo::create(duration, position)));
    if (_reducedMotion) {
        return;
    }
    // The stretch runs on the body while the piece itself falls. A 0.2 s fall spends 0.16 s going
    // to 0.8 wide and 1.4 high, then 0.04 s returning to normal, so both end together.
    _body->runTaggedAction(
        kTagSquash,
        engine::Sequence::create(
            {engine::EaseBackIn::create(engine::ScaleTo::create(0.8f * duration, 0.8f, 1.4f)),
             engine::ScaleTo::create(0.2f * duration, 1.0f, 1.0f)}));
}

void JewelItem::navigationTo(const Jewel_Main_Struct& cell, const engine::Vec2& position,
                             float duration) {
    _takeCell(cell);
    // While this is set, dropTo stores its fall instead of starting it; the callback at the end of
    // the slide clears it.
    _navigating = true;
    _pendingFall.reset();
    runTaggedAction(kTagMove,
                    engine::Sequence::create(
                        {engine::EaseBackOut::create(engine::MoveTo::create(duration, position)),
                         engine::CallFunc::create([this] {
                             _navigating = false;
                             if (_pendingFall) {
                                 _fall(_pendingFall->position, _pendingFall->duration);
                             }
                         })}));
}

// The order is raised inside the sequence, after the delay, so a piece waiting its turn stays at
// its old depth. The whole flight takes delay plus duration.
void JewelItem::flyTo(const Jewel_Main_Struct& cell, const engine::Vec2& position, float delay,
                      float duration, int flightOrder, int restOrder) {
    _takeCell(cell);
    runTaggedAction(
        kTagMove,
        engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::CallFunc::create([this, flightOrder] { setLocalZOrder(flightOrder); }),
             engine::EaseBackIn::create(engine::MoveTo::create(duration, position)),
             engine::CallFunc::create([this, restOrder] { setLocalZOrder(restOrder); })}));
}

// Fades the pictures rather than the piece, so ice, arrows and a clock badge keep their opacity.
// The scient picture needs its own fade because it is a sibling of the ordinary picture, not its
// child.
void JewelItem::fadeTo(float duration) {
    _picture->runTaggedAction(kTagFade, engine::FadeTo::create(duration, 0));
    if (_scientPicture) {
        _scientPicture->runTaggedAction(kTagFade, engine::FadeTo::create(duration, 0));
    }
}

void JewelItem::playCharge() {
    // A blink left running would put the still picture back over the charge.
    _picture->stopAllActions();
    _picture->runAction(engine::RepeatForever::create(
        JewelArt::frames("effect/trontonho-animation_%d.png", 0, 17, 0.05f)));
}

// Both branches hold the movement tag for delay + 0.4 s: 0.2 s out and 0.2 s back, or the same
// time standing.
void JewelItem::pushOut(const engine::Vec2& offset, float delay) {
    if (_reducedMotion) {
        // The wave leaves the piece standing, and stops a movement under way as the push does.
        runTaggedAction(kTagMove, engine::DelayTime::create(delay + 0.4f));
        return;
    }
    // The moves are relative, so the second cancels the first: an offset of (10, 0) adds 10 and
    // then takes 10 away, wherever the piece stood.
    runTaggedAction(
        kTagMove,
        engine::Sequence::create({engine::DelayTime::create(delay),
                                  engine::EaseBackOut::create(engine::MoveBy::create(0.2f, offset)),
                                  engine::MoveBy::create(0.2f, offset * -1.0f)}));
}

// The destroy type counts from this call on; only the marker waits. The setUpTo methods share one
// tag, so another one called before the delay is over replaces the look still waiting.
void JewelItem::setUpToSpecial(float delay, int destroyType) {
    _destroyType = destroyType;
    _butterfly = false;
    runTaggedAction(kTagKind,
                    after(delay, engine::CallFunc::create([this] { _showSpecialMarker(); })));
}

void JewelItem::_showSpecialMarker() {
    if (_destroyType == DESTROY_COLOR) {
        // A colour special gives up its colour only now, after the delay. Working on a copy keeps
        // its column and row, and setInformation then starts the special's loop.
        Jewel_Main_Struct special = _information;
        special.type = JEWEL_SPECIAL;
        setInformation(special);
        return;
    }
    // Indexed by destroy type, so the order must follow the numbering of the DESTROY constants;
    // the check below keeps other values from reaching the table.
    static const char* const kArrows[] = {"", "ingame/img_arrow_2.png", "ingame/img_arrow_1.png",
                                          "ingame/img_arrow_3.png"};
    if (_destroyType < DESTROY_ROW || _destroyType > DESTROY_CROSS) {
        return;
    }
    if (_specialMarker) {
        JewelArt::recycle(_specialMarker);
    }
    _specialMarker = JewelArt::sprite(kArrows[_destroyType]);
    _specialMarker->setPosition(0, kHalfCell);
    // The pulse shows the direction of the blast: a row marker swings between 1.1 and 0.9 in width
    // only, a column marker in height only, and a cross in both.
    const float wide = _destroyType == DESTROY_COLUMN ? 1.0f : 1.1f;
    const float narrow = _destroyType == DESTROY_COLUMN ? 1.0f : 0.9f;
    const float tall = _destroyType == DESTROY_ROW ? 1.0f : 1.1f;
    const float shallow = _destroyType == DESTROY_ROW ? 1.0f : 0.9f;
    _specialMarker->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, wide, tall),
                                  engine::ScaleTo::create(0.2f, narrow, shallow)})));
    _body->addChild(_specialMarker, 10);
}

// Static and independent of the piece, since the callback receives the marker itself. The caller
// can therefore clear its own pointer at once and even create a new marker while the old one
// fades.
void JewelItem::_dropMarker(engine::Node* marker, float duration) {
    if (!marker) {
        return;
    }
    // A pulse still running would fight the growth over the same scale.
    marker->stopAllActions();
    marker->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::ScaleTo::create(duration, 2.0f), engine::FadeOut::create(duration)}),
         engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
}

// The delay is the length of the marker's fade, not a wait before it; the halo goes immediately.
void JewelItem::removeSpecial(float delay) {
    _dropMarker(_specialMarker, delay);
    _specialMarker = nullptr;
    if (_butterflyParticles) {
        JewelArt::recycle(_butterflyParticles);
        _butterflyParticles = nullptr;
    }
    _picture->setOpacity(255);
}

void JewelItem::setUpToBoomber(float delay) {
    _boomber = true;
    runTaggedAction(kTagKind, after(delay, engine::CallFunc::create([this] {
                                        // The pot's blink would put the pot back over the bomb.
                                        _picture->stopActionByTag(kTagIdle);
                                        // The colour is read when the delay ends, so the bomb
                                        // matches the type the piece has by then.
                                        _showPicture(lookOf(_information.type).bomb);
                                    })));
}

void JewelItem::setUpToClock(float delay) {
    _clock = true;
    runTaggedAction(kTagKind, after(delay, engine::CallFunc::create([this] { _showClock(); })));
}

void JewelItem::_showClock() {
    // One badge is enough; a repeated call must not add a second face and hands.
    if (_clockFace) {
        return;
    }
    _clockFace = JewelArt::sprite("ingame/clock_round.png");
    // A badge in the piece's top corner: the piece under it keeps its colour in view.
    _clockFace->setPosition(kClockBadge);
    // The badge starts three times too large and invisible, then shrinks into place as it fades
    // in.
    _clockFace->setScale(3);
    _clockFace->setOpacity(0);
    _clockFace->runAction(
        engine::Spawn::create({engine::ScaleTo::create(0.2f, 1.0f), engine::FadeIn::create(0.2f)}));
    _body->addChild(_clockFace, 5);
    struct Hand {
        const char* frame;
        float secondsPerTurn;
    };
    // The minute hand turns once a second and the hour hand once a minute, 6 degrees a second.
    // Each starts at a random angle, so clocks on the board do not run in step.
    for (const Hand& hand :
         {Hand{"ingame/clock_minute_hand.png", 1.0f}, Hand{"ingame/clock_hour_hand.png", 60.0f}}) {
        engine::Node* needle = JewelArt::sprite(hand.frame);
        // The hands are children of the face, whose coordinates start at its corner, so half its
        // size is the middle.
        needle->setPosition(_clockFace->getContentSize().width / 2,
                            _clockFace->getContentSize().height / 2);
        needle->setRotation(static_cast<float>(engine::lookRandom(0, 359)));
        needle->setOpacity(0);
        needle->runAction(engine::FadeIn::create(0.2f));
        needle->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(hand.secondsPerTurn, 360.0f)));
        _clockFace->addChild(needle);
    }
}

void JewelItem::setUpToScient(float delay) {
    _scient = true;
    // Dropping the colour now takes the piece out of matching before its picture changes.
    _information.type = JEWEL_NONE;
    runTaggedAction(kTagKind, after(delay, engine::CallFunc::create([this] { _showScient(); })));
}

void JewelItem::_showScient() {
    // The blink must end first, or it would go on changing frames during the fade.
    _picture->stopAllActions();
    _picture->runAction(engine::FadeOut::create(0.2f));
    if (_scientPicture) {
        return;
    }
    _scientPicture = JewelArt::sprite("ingame/img_items_scient.png");
    _scientPicture->setPosition(0, kHalfCell);
    _scientPicture->setOpacity(0);
    _scientPicture->runAction(engine::FadeIn::create(0.2f));
    _scientPicture->runAction(engine::RepeatForever::create(
        JewelArt::frames("effect/skeleton-animation_%d.png", 0, 27, 0.05f)));
    _body->addChild(_scientPicture, 5);
}

void JewelItem::setUpToButterfly(float delay) {
    _butterfly = true;
    runTaggedAction(kTagKind, after(delay, engine::CallFunc::create([this] { _showButterfly(); })));
}

void JewelItem::_showButterfly() {
    const PieceLook& look = lookOf(_information.type);
    _picture->stopAllActions();
    _showPicture(look.monster);
    // Breathes between opacity 150 and 255, 0.8 s a cycle, under reduced motion too.
    _picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(0.4f, 150), engine::FadeTo::create(0.4f, 255)})));
    if (!_butterflyParticles) {
        _butterflyParticles =
            engine::ParticleSystem::createWithConfig(butterflyHalo(look.fire, _reducedMotion));
        _butterflyParticles->setPosition(0, kHalfCell);
        // Behind the butterfly: its colour decides its matches and must read at a glance.
        _body->addChild(_butterflyParticles, -1);
    }
    if (_reducedMotion) {
        return;
    }
    // The arrival pop: double size, then narrow and tall, then normal after 0.4 s.
    _body->setScale(2);
    _body->runAction(engine::Sequence::create(
        {engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, 0.8f, 1.4f)),
         engine::ScaleTo::create(0.2f, 1.0f, 1.0f)}));
}

// Ice has a tag of its own, so setting lives does not cancel a change of kind still waiting.
void JewelItem::setLife(int lifeType, int lives, float delay) {
    _lifeType = lifeType;
    _lifeNumber = lives;
    runTaggedAction(kTagIce, after(delay, engine::CallFunc::create([this] { _showIce(); })));
}

// Brings the ice layers in line with the lives, adding or dropping only what differs, so it can
// run after every change. Two lives show both layers, one life drops the second, and none, or a
// life type other than 1, drops both.
void JewelItem::_showIce() {
    const bool iced = _lifeType == 1;
    struct Layer {
        engine::Node** sprite;
        int livesNeeded;
        const char* frame;
        int order;
    };
    for (const Layer& layer : {Layer{&_ice, 1, "ingame/img_items_bg_4.png", 10},
                               Layer{&_iceSecond, 2, "ingame/img_items_bg_5.png", 11}}) {
        const bool wanted = iced && _lifeNumber >= layer.livesNeeded;
        if (wanted && !*layer.sprite) {
            *layer.sprite = JewelArt::sprite(layer.frame);
            // Ice hangs on the piece, not the body, so it covers the body and does not squash with
            // it.
            addChild(*layer.sprite, layer.order);
        } else if (!wanted && *layer.sprite) {
            _dropMarker(*layer.sprite, 0.2f);
            *layer.sprite = nullptr;
        }
    }
}
