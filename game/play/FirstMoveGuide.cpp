#include "game/play/FirstMoveGuide.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "game/board/JewelGame.h"
#include "game/board/QuestMoveScorer.h"
#include "game/libs/WSprite.h"
#include "game/play/GameLinks.h"

namespace {

// The fingertip's place in the hand's picture.
constexpr float kFingertipX = 0.43f;
constexpr float kFingertipY = 0.94f;
constexpr float kDragSeconds = 0.7f;
constexpr float kRestSeconds = 0.5f;

}  // namespace

void FirstMoveGuide::show(JewelGame& board, engine::Node& layer, float scale,
                          const std::map<int, int>& openQuests, bool reducedMotion) {
    if (_hand || _guided || !board.getCanTouch()) {
        return;
    }
    const std::vector<JewelSwap> swaps = board.findSwaps();
    const JewelGroups moves = board._findListItemsCanSwap();
    if (swaps.empty() || swaps.size() != moves.size()) {
        return;
    }
    // The move the quests most want; the first of equals, so no stream of the game is drawn on.
    const QuestMoveScorer scorer(openQuests);
    const JewelSwap swap = swaps[scorer.best(board, moves, [](int) { return 0; })];
    const auto onLayer = [&](const Jewel_Main_Struct& cell) {
        return layer.convertToNodeSpace(
            board.convertToWorldSpace(board._getPositionByXY(cell.x, cell.y)));
    };
    const engine::Vec2 from = onLayer(swap.from);
    const engine::Vec2 to = onLayer(swap.to);

    auto* hand = WSprite::create("ingame/guide_hand.png");
    hand->setAnchorPoint(engine::Vec2(kFingertipX, kFingertipY));
    hand->setScale(scale);
    hand->setPosition(from);
    layer.addChild(hand, 60);
    _hand = hand;
    // The drag watches the board at every step: the moment a move starts the hand is gone.
    JewelGame* watched = &board;
    auto* drag = GameLinks::custom(
        kDragSeconds, [this, watched, hand, from, to, reducedMotion](float t, float) {
            if (!watched->getCanTouch()) {
                hide();
                return;
            }
            if (reducedMotion) {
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

void FirstMoveGuide::hide() {
    if (!_hand) {
        return;
    }
    _guided = true;
    engine::Node* hand = _hand;
    _hand = nullptr;
    hand->stopAllActions();
    hand->setVisible(false);
    // Off the stage at the next step: the hand's own action may be the caller.
    hand->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0),
         engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })}));
}
