// The first missions' guided move: a hand that drags over a good first swap, again and again,
// until the player makes a move.
#include <cmath>
#include <cstdint>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "game/board/JewelGame.h"
#include "game/board/QuestMoveScorer.h"
#include "game/libs/WSprite.h"
#include "game/play/GameLinks.h"
#include "game/play/GameScene.h"

namespace {

// The fingertip's place in the hand's picture.
constexpr float kFingertipX = 0.43f;
constexpr float kFingertipY = 0.94f;
constexpr float kDragSeconds = 0.7f;
constexpr float kRestSeconds = 0.5f;

}  // namespace

void GameScene::_showGuide() {
    if (_mode() != GameMode::Mission || _level() > MissionTeaching::kGuidedMissions || _guideHand ||
        _guided || _endGame || !_board->getCanTouch()) {
        return;
    }
    const std::vector<JewelSwap> swaps = _board->findSwaps();
    const JewelGroups moves = _board->_findListItemsCanSwap();
    if (swaps.empty() || swaps.size() != moves.size()) {
        return;
    }
    // The move the quests most want; the first of equals, so no stream of the game is drawn on.
    const QuestMoveScorer scorer(_mission.openQuests());
    const JewelSwap swap = swaps[scorer.best(*_board, moves, [](int) { return 0; })];
    const auto onBackground = [this](const Jewel_Main_Struct& cell) {
        return _background->convertToNodeSpace(
            _board->convertToWorldSpace(_board->_getPositionByXY(cell.x, cell.y)));
    };
    const engine::Vec2 from = onBackground(swap.from);
    const engine::Vec2 to = onBackground(swap.to);

    auto* hand = WSprite::create("ingame/guide_hand.png");
    hand->setAnchorPoint(engine::Vec2(kFingertipX, kFingertipY));
    hand->setScale(_boardBox->getScale());
    hand->setPosition(from);
    _background->addChild(hand, 60);
    _guideHand = hand;
    // The drag watches the board at every step: the moment a move starts the hand is gone.
    const bool still = _comfort.reducedMotion();
    auto* drag = GameLinks::custom(kDragSeconds, [this, hand, from, to, still](float t, float) {
        if (!_board->getCanTouch()) {
            _hideGuide();
            return;
        }
        if (still) {
            // With reduced motion the hand fades out over the piece and in over its neighbour.
            hand->setPosition(t < 0.5f ? from : to);
            hand->setOpacity(static_cast<std::uint8_t>(255 * std::abs(1 - 2 * t)));
            return;
        }
        const float eased = t * t * (3 - 2 * t);
        hand->setPosition(from + (to - from) * eased);
    });
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::CallFuncN::create([from](engine::Node* node) { node->setPosition(from); }), drag,
         engine::DelayTime::create(kRestSeconds)})));
}

void GameScene::_hideGuide() {
    if (!_guideHand) {
        return;
    }
    _guided = true;
    engine::Node* hand = _guideHand;
    _guideHand = nullptr;
    hand->stopAllActions();
    hand->setVisible(false);
    // Off the stage at the next step: the hand's own action may be the caller.
    _after(0, [hand] { hand->removeFromParent(); });
}
