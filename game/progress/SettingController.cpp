/*
 * Serves settings from members that are filled from the saved store when the single instance is
 * created. Getters answer from memory alone, while a setter changes the member first and then
 * writes the store. Values are kept as given, with no range check on a volume.
 */
#include "game/progress/SettingController.h"

#include <algorithm>

#include "engine/platform/UserDefault.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WDesign.h"
#include "game/progress/SavedKeys.h"

namespace {

// Asks for the instance on each call instead of keeping a reference, so a replaced store is used
// from the next access on.
engine::UserDefault& store() {
    return *engine::UserDefault::getInstance();
}

}  // namespace

SettingController* SettingController::getInstance() {
    static SettingController instance;
    return &instance;
}

// Runs inside the first getInstance() call, so the store to read from must be in place before
// then.
SettingController::SettingController() {
    reload();
}

// Missing keys give vibration on and both volumes at 1.0.
void SettingController::reload() {
    _vibration = store().getBoolForKey(SavedKeys::key(SavedKeys::kVibration), true);
    _volumeEffect = store().getFloatForKey(SavedKeys::key(SavedKeys::kSoundVolume), 1.0f);
    _volumeBackground = store().getFloatForKey(SavedKeys::key(SavedKeys::kBackgroundVolume), 1.0f);
    _comfort.load(store());
}

bool SettingController::getEnableVibration() {
    return _vibration;
}

float SettingController::getVolumeSound() {
    return _volumeEffect;
}

float SettingController::getVolumeBackground() {
    return _volumeBackground;
}

void SettingController::setVolumeBackground(float volume) {
    _volumeBackground = volume;
    store().setFloatForKey(SavedKeys::key(SavedKeys::kBackgroundVolume), volume);
    WAudioControl::getInstance()->setVolumeBackground(volume);
}

void SettingController::setVolumeEffect(float volume) {
    _volumeEffect = volume;
    store().setFloatForKey(SavedKeys::key(SavedKeys::kSoundVolume), volume);
    WAudioControl::getInstance()->setVolumeEffect(volume);
}

void SettingController::setVibration(bool enable) {
    _vibration = enable;
    store().setBoolForKey(SavedKeys::key(SavedKeys::kVibration), enable);
}

// A height of 1280 gives 1280 / 1422, about 0.90; a height of 1600 would give 1.13 and is held at
// 1.
float SettingController::getScale() const {
    return std::min(1.0f, WDesign::getDeviceSize().height / kFullHeight);
}
