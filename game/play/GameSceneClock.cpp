// The clock of the time mode: a bar whose percentage is the time left, its label, the warning
// of the last ten seconds and the end when it runs out.
#include <algorithm>
#include <cstdio>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ProgressTo.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "game/board/JewelGame.h"
#include "game/libs/WAudioControl.h"
#include "game/play/GameLinks.h"
#include "game/play/GameScene.h"

namespace {

constexpr const char* kNearlyOut = "sound/snd_nearly_time_out.mp3";
constexpr int kWarningSeconds = 10;
constexpr float kWarningMarker = 12;

// Pads the seconds only: 65 gives "1:05" and 9 gives "0:09".
std::string clockText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

float GameScene::_clockAllowance(int level) const {
    return static_cast<float>(_setting("max_time_level_%d", level)) * _comfort.clockFactor();
}

// Starts the clock when given -1, always with level 1's allowance and a full bar; a positive
// number adds that many seconds. Once the board is marked as ended nothing restarts the clock,
// even if a bonus arrives while a cascade settles.
void GameScene::_playTime(int seconds) {
    if (_board->getEndGamed()) {
        return;
    }
    if (seconds == -1) {
        _clockFull = _clockAllowance(1);
        _timeBar->stopAllActions();
        _timeBar->runAction(_clockRun(_clockFull, 100));
        return;
    }
    // A level without an allowance of its own adds nothing, and its clock runs on as it was.
    const float most = _clockAllowance(_level());
    if (seconds <= 0 || most <= 0) {
        return;
    }
    // The bar is read as a share of the current level's allowance, and the sum is capped there.
    // With 60 s allowed, a bar at 50 and 5 s added, 35 s are left and the bar goes to about 58.3;
    // at 95 the sum of 62 is cut to 60.
    const float left =
        std::min(most, most * _timeBar->getPercentage() / 100 + static_cast<float>(seconds));
    const float percent = left * 100 / most;
    _clockFull = most;
    // The old run must go first, or its own _timeUp would still come at the old time. While the
    // bar slides to its new value for 0.2 s, no time is counted down.
    _timeBar->stopAllActions();
    _timeBar->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(0.2f, percent), _clockRun(left, percent)}));
}

// Runs the bar from startPercent to empty in the given seconds, then calls _timeUp. The two
// arguments must describe the same time left, or bar and label disagree.
engine::FiniteTimeAction* GameScene::_clockRun(float seconds, float startPercent) {
    auto* tick = GameLinks::custom(seconds, [this, startPercent](float t, float duration) {
        _tickClock(t, duration, startPercent);
    });
    return engine::Sequence::create({tick, engine::CallFunc::create([this] { _timeUp(); })});
}

void GameScene::_tickClock(float t, float duration, float startPercent) {
    // The bar's percentage is where the time left is kept: _playTime and _timeLeft read it back.
    _timeBar->setPercentage((1 - t) * startPercent);
    // Cut to whole seconds, so the label shows 0:00 during the last second and the warning begins
    // as soon as less than 11 s are left.
    const int seconds = static_cast<int>((1 - t) * duration);
    _clockLabel->setString(clockText(seconds));
    const bool warning = seconds <= kWarningSeconds;
    _enableTimeToEnd(warning);
    _clockLabel->setTextColor(warning ? engine::Color4B(255, 0, 0, 255)
                                      : engine::Color4B(255, 255, 255, 255));
}

double GameScene::_timeLeft() const {
    return static_cast<double>(_clockFull) * _timeBar->getPercentage() / 100.0;
}

void GameScene::_timeUp() {
    if (_board->getCanTouch()) {
        _endGameNormal();
    } else {
        // The board ends the game itself once its cascade settles.
        _board->setEndGamed(true);
    }
}

void GameScene::_addTimer() {
    const int seconds = _modeConfig.getSetting("time_add");
    // The check also keeps a setting of -1 from reaching _playTime, where it would start the clock
    // afresh.
    if (seconds > 0) {
        _playTime(seconds);
    }
}

void GameScene::_enableTimeToEnd(bool on) {
    // Called on every tick, so it acts only on a change. The marker sits on _background because
    // _playTime stops all of the bar's actions.
    const bool warning = _background->getActionByTag(kTagClockWarning) != nullptr;
    if (on && !warning) {
        _timeBar->stopAllActionsByTag(kTagClockWarning);
        auto* marker = engine::DelayTime::create(kWarningMarker);
        marker->setTag(kTagClockWarning);
        _background->runAction(marker);
        auto* blink = engine::RepeatForever::create(
            engine::Sequence::create({engine::TintTo::create(0.2f, 255, 0, 0),
                                      engine::TintTo::create(0.2f, 255, 255, 255)}));
        blink->setTag(kTagClockWarning);
        _timeBar->runAction(blink);
        WAudioControl::getInstance()->playEffectSound(kNearlyOut, true, nullptr);
    } else if (!on && warning) {
        _background->stopActionByTag(kTagClockWarning);
        _timeBar->stopAllActionsByTag(kTagClockWarning);
        // The blink may stop on red, so the bar fades back to white. Sharing the tag lets the next
        // warning stop this fade.
        auto* white = engine::TintTo::create(0.2f, 255, 255, 255);
        white->setTag(kTagClockWarning);
        _timeBar->runAction(white);
        WAudioControl::getInstance()->stopEffectSound(kNearlyOut);
    }
}
