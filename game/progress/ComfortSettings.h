// ComfortSettings: the player's comfort and access choices, kept in the saved store beside the
// volumes: reduced motion, the cascade speed, a gentler clock for the time game, the hint that
// shows by itself after a few idle seconds, and the hint that helps a mission's quests. Every
// default plays the game exactly as it plays without them. Read when loaded, kept in memory,
// written through on every change; a stored value the dialog never offers reads as the default.
//
//     ComfortSettings& comfort = SettingController::getInstance()->comfort();
//     comfort.setCascadeSpeed(ComfortSettings::CascadeSpeed::Double);
//     director->setStepsPerShownFrame(comfort.stepsPerShownFrame().steps, ...);
#pragma once

#include <span>
#include <string>

namespace engine {
class UserDefault;
}

class ComfortSettings {
  public:
    // In half steps per shown frame: 2 plays as the game always did.
    enum class CascadeSpeed { Normal = 2, OneAndHalf = 3, Double = 4 };
    struct StepRate {
        int steps;
        int frames;
    };

    // Reads every value from the store (missing or unknown values give the defaults).
    void load(engine::UserDefault& store);

    bool reducedMotion() const { return _reducedMotion; }
    void setReducedMotion(bool on);

    CascadeSpeed cascadeSpeed() const { return _cascadeSpeed; }
    void setCascadeSpeed(CascadeSpeed speed);
    // The speed as the loop runs it: 1 in 1, 3 in 2, 2 in 1.
    static StepRate stepRate(CascadeSpeed speed);
    // "1x", "1.5x", "2x".
    static std::string nameOf(CascadeSpeed speed);

    // The time game's allowances one and a half times as long; its own best, no leaderboard.
    bool gentleClock() const { return _gentleClock; }
    void setGentleClock(bool on);
    // The factor every allowance of the time game is given with.
    float clockFactor() const { return _gentleClock ? 1.5f : 1.0f; }

    // Seconds without a move before the hint shows by itself; 0: only on request.
    int idleHintSeconds() const { return _idleHintSeconds; }
    void setIdleHintSeconds(int seconds);
    static std::span<const int> idleHintChoices();

    // In a mission the hint points at the move that helps the open quests most.
    bool questHint() const { return _questHint; }
    void setQuestHint(bool on);

  private:
    engine::UserDefault* _store = nullptr;
    bool _reducedMotion = false;
    CascadeSpeed _cascadeSpeed = CascadeSpeed::Normal;
    bool _gentleClock = false;
    int _idleHintSeconds = 0;
    bool _questHint = false;
};
