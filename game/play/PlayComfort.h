// PlayComfort: the player's comfort choices as they apply to one game of one mode: the cascade
// speed, the clock's allowances, reduced motion, and the hint that shows by itself or points
// at what the quests need. None of them changes a rule: a faster cascade runs more fixed steps
// per shown frame, the gentler clock only lengthens the time game's allowances, and the hints
// that choose by themselves draw from the looks stream.
//
//     PlayComfort comfort(SettingController::getInstance()->comfort(), GameMode::Classic);
//     comfort.showCascade(!board->getCanTouch());      // after each change of the board's turn
//     comfort.armIdleHint(*actionNode, true, [&] { comfort.showHint(*board, mission, true); });
#pragma once

#include <functional>

#include "game/board/GameMode.h"
#include "game/play/ScreenMotion.h"
#include "game/progress/ComfortSettings.h"

namespace engine {
class Node;
}

class JewelGame;
class MissionProgress;

class PlayComfort {
  public:
    // The action tag of the idle hint's wait on the node it runs on.
    static constexpr int kTagIdleHint = 98;

    PlayComfort() = default;
    PlayComfort(const ComfortSettings& choices, GameMode mode);

    bool reducedMotion() const { return _choices.reducedMotion(); }
    // How the screen's own pieces move: slides, or with reduced motion plain fades.
    ScreenMotion motion() const { return ScreenMotion(reducedMotion()); }
    // A time game on the gentler clock: longer allowances, its own best, no leaderboard.
    bool gentleClock() const;
    // The factor each of this game's clock allowances is given with.
    float clockFactor() const;

    // Sets the window loop's steps per shown frame: the chosen speed while a cascade plays
    // out, the usual pace otherwise and always in the time game, whose clock is the player's
    // own time.
    void showCascade(bool cascading) const;

    // Starts (or, not armed, stops) the wait after which `show` shows the hint by itself; a
    // new arming restarts the wait. The butterfly game has no hint and so no idle hint.
    void armIdleHint(engine::Node& on, bool armed, std::function<void()> show) const;
    // Shows the hint: in a mission with the quest hint, the move that helps the open quests
    // most; by itself, any move drawn from the looks stream; on request, the board's own.
    void showHint(JewelGame& board, const MissionProgress& mission, bool byItself) const;

  private:
    ComfortSettings _choices;
    GameMode _mode = GameMode::Classic;
};
