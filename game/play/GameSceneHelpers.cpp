// The two helper buttons: the special item, which turns a piece into a colour special from the
// player's stock and then cools down for a minute, and the hint.
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelGame.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WProgressTimer.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/GameLinks.h"
#include "game/play/GameScene.h"

namespace {

// Runs the special button and the hint button. A press on the special button goes through a stock
// check, then the board, then the cooldown and the new stock count; an empty stock is answered
// with a shake and a short text. The cooldown label is more than display: its text is where the
// seconds left are read back from. The button's glows, count, shade and label must be built before
// the rest, as the other methods use them without a null check. The hint button and the idle hint
// both end in the same call on _comfort.
constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr float kTurn = 0.2f;

// Turning, breathing and blinking forever, each 0.2 s a way.
void spin(engine::Sprite* sprite, float degrees, float scaleA, float scaleB, std::uint8_t fadeA,
          std::uint8_t fadeB) {
    // Scale and opacity start at the A values because each loop goes to B first and then back to
    // A. The two glows get swapped values, so one is large and opaque just when the other is small
    // and clear.
    sprite->setScale(scaleA);
    sprite->setOpacity(fadeA);
    sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurn, degrees)));
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kTurn, scaleB), engine::ScaleTo::create(kTurn, scaleA)})));
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(kTurn, fadeB), engine::FadeTo::create(kTurn, fadeA)})));
}

}  // namespace

// Layers on the button by z order: glows at -1 behind it, the shade at 1, the seconds at 2 and the
// stock count at 3. The glows start hidden; _actionGameType shows and hides them.
void GameScene::_buildSpecialButtonParts() {
    const engine::Size size = _btnSpecial->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    for (int i = 0; i < 2; ++i) {
        auto* highlight = WSprite::create("fx/fx_hint.png");
        highlight->setPosition(centre);
        highlight->setVisible(false);
        _btnSpecial->addChild(highlight, -1);
        _highlights.push_back(highlight);
    }
    _highlights[0]->setColor(engine::Color3B(255, 0, 0));
    if (_comfort.reducedMotion()) {
        // Two still glows say as much as two turning ones.
        for (engine::Sprite* glow : _highlights) {
            // Halfway between the ends of the moving glow: 1.15 lies between 1 and 1.3, and 128 is
            // about half of 255.
            glow->setScale(1.15f);
            glow->setOpacity(128);
        }
    } else {
        spin(_highlights[0], 45, 1.3f, 1, 255, 0);
        spin(_highlights[1], -45, 1, 1.3f, 0, 255);
    }

    _specialCountLabel =
        engine::Label::createWithBMFont("number/font_1.fnt", "0", engine::TextHAlignment::Center);
    _specialCountLabel->setScale(0.5f);
    _specialCountLabel->setPosition(size.width / 2 + 3, 0);
    _btnSpecial->addChild(_specialCountLabel, 3);

    _cooldownShade = WProgressTimer::create("button/btn_special.png");
    _cooldownShade->setType(engine::ProgressTimer::Type::Radial);
    _cooldownShade->setReverseDirection(true);
    _cooldownShade->setColor(engine::Color3B(90, 90, 90));
    _cooldownShade->setPercentage(0);
    _cooldownShade->setPosition(centre);
    _btnSpecial->addChild(_cooldownShade, 1);

    _cooldownLabel =
        WLabel::createWithTTF("", kFont, 36, engine::Size(), engine::TextHAlignment::Center,
                              engine::TextVAlignment::Center);
    _cooldownLabel->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    _cooldownLabel->setPosition(centre);
    _btnSpecial->addChild(_cooldownLabel, 2);
}

// Reads the remaining time from the label's text, so whatever writes to that label must keep it a
// plain number or empty. _actionGameType adds the result to the wait before the glows appear.
int GameScene::_cooldownSeconds() const {
    return WSupport::toInt(_cooldownLabel->getString());
}

void GameScene::_onSpecial() {
    if (_board->getEndGamed()) {
        return;
    }
    _playSound("sound/snd_button.mp3", 0);
    if (GameLinks::getSpecialCount() < 1) {
        _refuseSpecial();
        return;
    }
    // A result of 0 means the board did not take the action. Leaving here, before the cooldown and
    // the subtraction, keeps the player's item in stock.
    if (_board->sendAction(ACTION_USE_SPECIAL) == 0) {
        return;
    }
    _usingSpecialItem();
    GameLinks::subSpecialCount();
    _updateSpecialCount();
}

void GameScene::_refuseSpecial() {
    // A shake already under way finishes where it began; a second one on top would not.
    if (!_btnSpecial->getActionByTag(kTagRefusal)) {
        // With reduced motion the words alone say no.
        auto* shake = _comfort.motion().only(
            0.3f, engine::Sequence::create({engine::MoveBy::create(0.05f, engine::Vec2(12, 0)),
                                            engine::MoveBy::create(0.1f, engine::Vec2(-24, 0)),
                                            engine::MoveBy::create(0.1f, engine::Vec2(24, 0)),
                                            engine::MoveBy::create(0.05f, engine::Vec2(-12, 0))}));
        shake->setTag(kTagRefusal);
        _btnSpecial->runAction(shake);
    }
    // Made at the first refusal and reused afterwards. It hangs on the button's parent, so the
    // shake does not carry the words along.
    if (!_specialRefusal) {
        _specialRefusal =
            WLabel::createWithTTF("NONE LEFT", kFont, 34, engine::Size(),
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        _specialRefusal->setTextColor(engine::Color4B(255, 186, 21, 255));
        _specialRefusal->enableOutline(engine::Color4B(40, 40, 60, 255), 3);
        _btnSpecial->getParent()->addChild(_specialRefusal, _btnSpecial->getLocalZOrder() + 1);
    }
    const engine::Vec2 above = _btnSpecial->getPosition() + engine::Vec2(0, 95);
    // The last run may have left the label risen, faded out and hidden, or may still be going.
    // Stopping it and resetting place, opacity and visibility lets each refusal play from the
    // start.
    _specialRefusal->stopAllActions();
    _specialRefusal->setPosition(above);
    _specialRefusal->setOpacity(255);
    _specialRefusal->setVisible(true);
    _specialRefusal->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.3f, above + engine::Vec2(0, 20)), engine::DelayTime::create(0.6f),
         engine::FadeOut::create(0.3f), engine::Hide::create()}));
}

void GameScene::_usingSpecialItem() {
    // Written at once rather than at the countdown's first step, so that _cooldownSeconds gives
    // the full time straight away.
    _cooldownLabel->setString(std::to_string(static_cast<int>(kCooldownSeconds)));
    _btnSpecial->enableTouch(false);
    _specialCountLabel->setVisible(false);
    _btnSpecial->setColor(engine::Color3B(255, 255, 255));
    // Both old runs go before new ones start, or two would write to the same shade or label.
    _cooldownShade->stopActionByTag(kTagCount);
    _cooldownLabel->stopActionByTag(kTagCount);
    auto* sweep = engine::ProgressFromTo::create(kCooldownSeconds, 100, 0);
    sweep->setTag(kTagCount);
    _cooldownShade->runAction(sweep);
    auto* countdown = engine::Sequence::create(
        {GameLinks::custom(kCooldownSeconds,
                           [this](float t, float duration) {
                               // The cast cuts off the fraction: with a duration of 60, t = 0.25
                               // shows 45 and t = 0.26 shows 44.
                               const int left = static_cast<int>((1 - t) * duration);
                               _cooldownLabel->setString(std::to_string(left));
                           }),
         engine::CallFunc::create([this] {
             _specialCountLabel->setVisible(true);
             _btnSpecial->enableTouch(true);
             _cooldownLabel->setString("");
         })});
    countdown->setTag(kTagCount);
    _cooldownLabel->runAction(countdown);
}

void GameScene::_updateSpecialCount() {
    const int stock = GameLinks::getSpecialCount();
    // Counts from the number on screen to the stock. The setter stores each value it shows in
    // _render, so a later count can go on from there.
    _countLabel(_specialCountLabel, getRender(kSlotSpecial), stock, [this](int value) {
        _render[kSlotSpecial] = value;
        _specialCountLabel->setString(std::to_string(value));
    });
}

void GameScene::_startEffectUpSpecial(Jewel_Main_Struct cell) {
    auto* star = WSprite::create("ingame/special.png");
    // Button and board live in different parents, so both ends go through world space into the
    // background's space, where the star is added.
    const engine::Vec2 from = _background->convertToNodeSpace(
        _btnSpecial->getParent()->convertToWorldSpace(_btnSpecial->getPosition()));
    const engine::Vec2 to = _background->convertToNodeSpace(
        _board->convertToWorldSpace(_board->_getPositionByStruct(cell)));
    star->setOpacity(0);
    _background->addChild(star, 99);
    if (_comfort.reducedMotion()) {
        // The star shows on the piece it makes special instead of flying there.
        star->setPosition(to);
        // 0.1 s and 0.9 s make the same one second that the flight takes.
        star->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.1f), engine::DelayTime::create(0.9f),
             engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
        return;
    }
    star->setPosition(from);
    star->setScale(0.5f);
    // The jump's sequence carries the recycling, as the star must last until it lands. Growing to
    // 2 and back to 1 takes the same second, so the star is largest halfway.
    star->runAction(engine::Sequence::create(
        {engine::JumpTo::create(1, to, _boxSizeOnScreen().height, 1),
         engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); })}));
    star->runAction(engine::FadeIn::create(0.1f));
    star->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, 2), engine::ScaleTo::create(0.5f, 1)}));
}

void GameScene::_onHint() {
    if (_board->getEndGamed()) {
        return;
    }
    // The last argument is false for a press and true for the idle hint in _armIdleHint.
    _comfort.showHint(*_board, _mission, false);
    _playSound("sound/snd_hint_click.mp3", 0);
}

// Called by _actionGameType at each change of state, with false to disarm. The callback looks at
// the board and the mission when it fires, not when it is armed.
void GameScene::_armIdleHint(bool armed) {
    _comfort.armIdleHint(*_actionNode, armed,
                         [this] { _comfort.showHint(*_board, _mission, true); });
}
