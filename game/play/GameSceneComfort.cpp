// The player's comfort choices in a game: the cascade speed, the gentler clock's allowances and
// the hint that shows by itself or points at what the quests need. None of them changes a
// rule: a faster cascade runs more fixed steps per shown frame, and the hints choose from the
// looks stream.
#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/board/JewelGame.h"
#include "game/board/QuestMoveScorer.h"
#include "game/play/GameScene.h"

void GameScene::_applyCascadeSpeed() {
    // Only a cascade runs fast: the player's own turn, a pause, the result and every dialog
    // play at the usual pace, and the time game's clock is the player's own time.
    const bool cascading = _board && !_board->getCanTouch() && !_endGame && _paused.empty() &&
                           _mode() != GameMode::Time;
    const auto rate = cascading ? ComfortSettings::stepRate(_comfort.cascadeSpeed())
                                : ComfortSettings::StepRate{1, 1};
    engine::Director::getInstance()->setStepsPerShownFrame(rate.steps, rate.frames);
}

float GameScene::_clockAllowance(int level) const {
    return static_cast<float>(_setting("max_time_level_%d", level)) * _clockFactor();
}

float GameScene::_clockFactor() const {
    return _mode() == GameMode::Time ? _comfort.clockFactor() : 1.0f;
}

bool GameScene::isGentleClock() const {
    return _mode() == GameMode::Time && _comfort.gentleClock();
}

void GameScene::_armIdleHint(bool armed) {
    _actionNode->stopActionByTag(kTagIdleHint);
    const int seconds = _comfort.idleHintSeconds();
    if (!armed || seconds <= 0 || _mode() == GameMode::Special) {
        return;
    }
    auto* wait = engine::Sequence::create({engine::DelayTime::create(static_cast<float>(seconds)),
                                           engine::CallFunc::create([this] { _showHint(true); })});
    wait->setTag(kTagIdleHint);
    _actionNode->runAction(wait);
}

void GameScene::_showHint(bool byItself) {
    if (_board->getEndGamed()) {
        return;
    }
    if (_mode() == GameMode::Mission && _comfort.questHint()) {
        const QuestMoveScorer scorer(_mission.openQuests());
        _board->showHintOf([&](const JewelGroups& moves) {
            return scorer.best(*_board, moves,
                               [](int count) { return engine::lookRandom(0, count - 1); });
        });
        return;
    }
    if (byItself) {
        _board->showHintOf([](const JewelGroups& moves) {
            return static_cast<std::size_t>(
                engine::lookRandom(0, static_cast<int>(moves.size()) - 1));
        });
        return;
    }
    _board->sendAction(ACTION_HINT);
}
