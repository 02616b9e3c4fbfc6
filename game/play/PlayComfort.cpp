/*
 * Turns the stored comfort choices and the game mode into effects on the director, a node's
 * actions and the board. The clock answers fall back to neutral values outside the time game.
 */
#include "game/play/PlayComfort.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "game/board/JewelGame.h"
#include "game/board/MissionProgress.h"
#include "game/board/QuestMoveScorer.h"

PlayComfort::PlayComfort(const ComfortSettings& choices, GameMode mode)
    : _choices(choices), _mode(mode) {}

bool PlayComfort::gentleClock() const {
    return _mode == GameMode::Time && _choices.gentleClock();
}

float PlayComfort::clockFactor() const {
    return _mode == GameMode::Time ? _choices.clockFactor() : 1.0f;
}

void PlayComfort::showCascade(bool cascading) const {
    const bool faster = cascading && _mode != GameMode::Time;
    // The 1 to 1 rate is set explicitly, because the director would otherwise keep the faster rate
    // of the last cascade.
    const auto rate = faster ? ComfortSettings::stepRate(_choices.cascadeSpeed())
                             : ComfortSettings::StepRate{1, 1};
    engine::Director::getInstance()->setStepsPerShownFrame(rate.steps, rate.frames);
}

void PlayComfort::armIdleHint(engine::Node& on, bool armed, std::function<void()> show) const {
    // Stopping comes before the checks, so disarming or a setting of 0 seconds also cancels a wait
    // that is already running.
    on.stopActionByTag(kTagIdleHint);
    const int seconds = _choices.idleHintSeconds();
    if (!armed || seconds <= 0 || _mode == GameMode::Special) {
        return;
    }
    auto* wait = engine::Sequence::create({engine::DelayTime::create(static_cast<float>(seconds)),
                                           engine::CallFunc::create(std::move(show))});
    wait->setTag(kTagIdleHint);
    on.runAction(wait);
}

void PlayComfort::showHint(JewelGame& board, const MissionProgress& mission, bool byItself) const {
    // An idle wait may run out after the game has ended; nothing is shown then.
    if (board.getEndGamed()) {
        return;
    }
    if (_mode == GameMode::Mission && _choices.questHint()) {
        const QuestMoveScorer scorer(mission.openQuests());
        board.showHintOf([&](const JewelGroups& moves) {
            return scorer.best(board, moves,
                               [](int count) { return engine::lookRandom(0, count - 1); });
        });
        return;
    }
    if (byItself) {
        board.showHintOf([](const JewelGroups& moves) {
            // The upper bound is the last index: five moves draw from 0 to 4, so this needs at
            // least one move.
            return static_cast<std::size_t>(
                engine::lookRandom(0, static_cast<int>(moves.size()) - 1));
        });
        return;
    }
    board.sendAction(ACTION_HINT);
}
