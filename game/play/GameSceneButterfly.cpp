// The butterfly hunt: a caught butterfly flies to the catch icon with a robot and counts when
// the robot lands; one that escapes ends the game; the screen pulses red while one is near the
// top.
#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelObject.h"
#include "game/libs/WAudioControl.h"
#include "game/play/GameScene.h"

namespace {

constexpr const char* kWarningSound = "sound/snd_warning.mp3";
constexpr float kAboveIcon = 200;
constexpr float kRobotBelowTop = 50;

engine::FiniteTimeAction* setZ(int z) {
    return engine::CallFuncN::create([z](engine::Node* node) { node->setLocalZOrder(z); });
}

}  // namespace

// Takes a caught piece off the board and runs two timed flights side by side, the butterfly's and
// a robot's. Neither checks on the other; they stay together only because their durations match.
// _countObject goes up here and comes down in _landCatch when the robot lands, and a decided game
// waits for it unless _delayEndGame(false) clears the count. A piece that is not a JewelItem is
// ignored and leaves the count alone.
void GameScene::_catchButterfly(engine::Node* piece, float delay) {
    auto* butterfly = dynamic_cast<JewelItem*>(piece);
    if (!butterfly) {
        return;
    }
    ++_countObject;
    // This has to come before the new actions, since it stops what runs under kTagMove and
    // kTagSquash. It also moves the piece into _background, so the flight's points are in that
    // node's coordinates.
    _takeOverPiece(butterfly, 10);

    // The flight is drawn from the rules' generator, so a seeded hunt replays exactly.
    const float width = getSize().width;
    const float boxBottom = _boxCentre().y - _boxSizeOnScreen().height / 2;
    const float boxHeight = _boxSizeOnScreen().height;
    // Draws in tenths of a unit: a width of 640 asks for 0 to 6400 and divides by 10. x is drawn
    // before y, and the three points before r; another order would change what a seed plays.
    const auto point = [&] {
        const float x = static_cast<float>(engine::random(0, static_cast<int>(10 * width))) / 10;
        const float y =
            boxBottom +
            static_cast<float>(engine::random(0, static_cast<int>(10 * boxHeight))) / 10;
        return engine::Vec2(x, y);
    };
    const engine::Vec2 p1 = point();
    const engine::Vec2 p2 = point();
    const engine::Vec2 p3 = point();
    const float r = 0.2f * static_cast<float>(engine::random(0, 5));
    _playSound("sound/snd_flying_fire.mp3", 0);

    const engine::Vec2 icon = _catchIcon->getPosition();
    const engine::Vec2 above = icon + engine::Vec2(0, kAboveIcon);
    // The butterfly reaches the icon r + 3.6 s after the delay (r + 1.2, then 2, then 0.4).
    // Recycling stays the last step because it gives the node back to the pool.
    auto* flight = engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::BezierTo::create(r + 1.2f, engine::BezierConfig{p1, p2, p3}),
        engine::MoveTo::create(2, above),
        setZ(4),
        engine::MoveTo::create(0.4f, icon),
        engine::CallFunc::create([butterfly] { butterfly->removeSpecial(0); }),
        engine::DelayTime::create(1),
        engine::ScaleTo::create(0.6f, 1.15f),
        engine::ScaleTo::create(0.2f, 0),
        engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); }),
    });
    flight->setTag(JewelItem::kTagMove);
    butterfly->runAction(flight);
    // The sound has its own timer, set to the moment the closing scale effect begins: r + 3.6 s of
    // flight plus the 1 s wait. Changing a duration in the flight means changing 4.6 too.
    auto* vanish = engine::Sequence::create(
        {engine::DelayTime::create(delay + r + 4.6f), engine::CallFunc::create([] {
             WAudioControl::getInstance()->playEffectSound("sound/snd_fire_disapears.mp3", false,
                                                           nullptr);
         })});
    vanish->setTag(JewelItem::kTagMove);
    butterfly->runAction(vanish);

    auto* robot = JewelObject::create();
    robot->setType(OBJECT_ROBOT);
    const float top = getSize().height - kRobotBelowTop;
    const float boxLeft = _boxCentre().x - _boxSizeOnScreen().width / 2;
    robot->setPosition(butterfly->getPositionX() - boxLeft, top);
    _background->addChild(robot, 10);
    // Keeps step with the butterfly: r + 1.0 along the top and 0.2 to p1 equal its r + 1.2, and
    // the remaining moves take the same time. With r = 0.4 both land 4 s after the delay.
    robot->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::BezierTo::create(
            r + 1.0f, engine::BezierConfig{engine::Vec2(p1.x, top), engine::Vec2(p2.x, top),
                                           engine::Vec2(p3.x, top)}),
        engine::MoveTo::create(0.2f, p1),
        engine::MoveTo::create(2, above),
        setZ(4),
        engine::MoveTo::create(0.4f, icon),
        engine::CallFunc::create([this, robot] {
            // The catch counts as it lands; the robot's leaving effect holds nothing back.
            robot->destroyObject(0.6f);
            _delayEndGame(true);
        }),
    }));
}

void GameScene::_landCatch() {
    // Lowered before the check below, so that a late catch still releases the waiting result. The
    // floor covers a count already cleared by _delayEndGame(false) with catches in the air, which
    // would otherwise go to -1.
    _countObject = std::max(0, _countObject - 1);
    if (_endGame) {
        return;  // a catch landing after the game was decided does not count
    }
    _stats.add(GameTallies::kCatch, 1);
    ++_catchCount;
    _catchLabel->setString(std::to_string(_catchCount));
}

void GameScene::_endGameButterfly(engine::Node* piece, float delay) {
    auto* butterfly = dynamic_cast<JewelItem*>(piece);
    if (!butterfly || _endGame) {
        return;
    }
    _endGame = true;
    _endReason = "A BUTTERFLY GOT AWAY";
    // The escape counts as one more flyer, so a catch landing meanwhile cannot open the result
    // early: with one catch in the air the count is 2 and its landing leaves 1.
    // _delayEndGame(false) then clears whatever is left.
    ++_countObject;
    WAudioControl::getInstance()->stopAll();
    _takeOverPiece(butterfly, 51);
    auto* away = engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::MoveTo::create(2, _boxCentre()),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this] { _delayEndGame(false); }),
    });
    away->setTag(JewelItem::kTagMove);
    butterfly->runAction(away);
    // _takeOverPiece has set the board's scale, so this grows the piece to three times its size
    // during the move.
    auto* grow = engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::ScaleTo::create(2, 3 * _boardBox->getScale())});
    grow->setTag(JewelItem::kTagSquash);
    butterfly->runAction(grow);
    _setVisibleLayerColor(true);
    _enableWarning(false);
}

void GameScene::_enableWarning(bool on) {
    // The pulse running on _background is the only record that the warning is on. Repeated calls
    // with the same value therefore restart neither the pulse nor the looped sound.
    const bool warning = _background->getActionByTag(kTagButterflyWarning) != nullptr;
    engine::Node* both[] = {_background, _decoration};
    if (on && !warning) {
        for (engine::Node* node : both) {
            node->stopAllActionsByTag(kTagButterflyCalm);
            auto* pulse = engine::RepeatForever::create(
                engine::Sequence::create({engine::TintTo::create(0.4f, 255, 0, 0),
                                          engine::TintTo::create(0.2f, 255, 255, 255)}));
            pulse->setTag(kTagButterflyWarning);
            node->runAction(pulse);
        }
        WAudioControl::getInstance()->playEffectSound(kWarningSound, true, nullptr);
    } else if (!on && warning) {
        for (engine::Node* node : both) {
            node->stopAllActionsByTag(kTagButterflyWarning);
            node->stopAllActionsByTag(kTagButterflyCalm);
            // Stopping the pulse leaves the tint wherever it was, so both nodes are led back to
            // white. The tag lets a new warning stop this fade before it pulses.
            auto* calm = engine::TintTo::create(0.2f, 255, 255, 255);
            calm->setTag(kTagButterflyCalm);
            node->runAction(calm);
        }
        WAudioControl::getInstance()->stopEffectSound(kWarningSound);
    }
}
