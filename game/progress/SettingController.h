// SettingController: the player's settings: the music and sound-effect volumes (switched
// between on, 1.0, and off, 0.0, by the settings and pause dialogs) and a stored vibration
// flag. Read once when created, kept in memory, and written through on every change; each
// volume also goes to the audio facade. It also gives the game screen's shrink factor on
// screens shorter than 9:16.
//
//     auto* settings = SettingController::getInstance();
//     settings->setVolumeBackground(settings->getVolumeBackground() == 1.0f ? 0.0f : 1.0f);
#pragma once

#include "game/progress/ComfortSettings.h"

class SettingController {
  public:
    // The height a 9:16 screen has in device units; shorter screens shrink the game screen.
    static constexpr float kFullHeight = 1422;

    static SettingController* getInstance();
    // Reads the saved values again, as a fresh start would (after the store was replaced).
    void reload();

    virtual bool getEnableVibration();
    virtual float getVolumeSound();
    virtual float getVolumeBackground();

    void setVolumeBackground(float volume);
    void setVolumeEffect(float volume);
    // Stored only: nothing in the game vibrates.
    void setVibration(bool enable);

    // The comfort and access choices, saved beside the volumes.
    ComfortSettings& comfort() { return _comfort; }

    // min(1, device height / kFullHeight), the same for every part of the screen.
    float getScale() const;
    float getScaleGameTop() const { return getScale(); }
    float getScaleGameBottom() const { return getScale(); }
    float getScaleGameCenter() const { return getScale(); }

    SettingController(const SettingController&) = delete;
    SettingController& operator=(const SettingController&) = delete;

  protected:
    SettingController();
    virtual ~SettingController() = default;

  private:
    bool _vibration = true;
    float _volumeEffect = 1.0f;
    float _volumeBackground = 1.0f;
    ComfortSettings _comfort;
};
