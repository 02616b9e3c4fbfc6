/*
 * Passes the game screen's calls on to the singletons that own the saved progress, the
 * achievements, the host application, the screens and the dialogs. Most methods are a single
 * forward that keeps nothing here, and some turn a plain int into the enum the receiver takes. The
 * dialog methods do more: they look a dialog up in TopLayer, skip it if it is absent, and swap its
 * callbacks when a game takes it over or lets it go.
 */
#include "game/play/GameLinks.h"

#include "game/bridge/WHelper.h"
#include "game/progress/AchievementController.h"
#include "game/progress/DatabaseController.h"
#include "game/shell/core/ActionCustom.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/BoxHelp.h"
#include "game/shell/core/BoxPause.h"
#include "game/shell/core/TopLayer.h"

engine::ActionInterval* GameLinks::custom(float duration,
                                          const std::function<void(float, float)>& step) {
    return ActionCustom::create(duration, step);
}

void GameLinks::preloadAdmob() {
    WHelper::getInstance()->preloadAdmob();
}

void GameLinks::sendAction(const std::string& action, const std::string& name) {
    WHelper::getInstance()->sendAction(action, name);
}

// The number is cast unchecked, so it must be a valid ActionType value.
void GameLinks::actionType(int type) {
    WHelper::getInstance()->actionType(static_cast<ActionType>(type));
}

void GameLinks::showLeaderboard() {
    WHelper::getInstance()->showLeaderboard(0);
}

int GameLinks::getSpecialCount() {
    return DatabaseController::getInstance()->getSpecialCount();
}

// The controller's answer is returned as it is; the count is not looked at first.
bool GameLinks::subSpecialCount() {
    return DatabaseController::getInstance()->subSpecialCount();
}

int GameLinks::getHighScore(int mode) {
    return DatabaseController::getInstance()->getHighScore(mode);
}

// No comparison with the stored score happens here; a lower one is passed on just the same.
void GameLinks::setHighScore(int mode, int score) {
    DatabaseController::getInstance()->setHighScore(mode, score);
}

int GameLinks::getGentleHighScore() {
    return DatabaseController::getInstance()->getGentleHighScore();
}

void GameLinks::setGentleHighScore(int score) {
    DatabaseController::getInstance()->setGentleHighScore(score);
}

int GameLinks::getLevelNow() {
    return DatabaseController::getInstance()->getLevelNow();
}

void GameLinks::setLevelNow(int level) {
    DatabaseController::getInstance()->setLevelNow(level);
}

void GameLinks::setStarTarget(int level, int stars) {
    DatabaseController::getInstance()->setStarTarget(level, stars);
}

void GameLinks::addAchievement(Achievement_Type kind, int value) {
    AchievementController::getInstance()->addAction(kind, value);
}

void GameLinks::changeScene(int type) {
    // Without a BaseScene the request is dropped. The cast below means that kSceneChoose (2) and
    // kSceneGame (4) must match the numbers of SceneType.
    if (BaseScene::hasInstance()) {
        BaseScene::getInstance()->changeScene(static_cast<SceneType>(type));
    }
}

void GameLinks::showPause(bool visible) {
    TopLayer::getInstance()->setVisibleBoxPause(visible, false);
}

void GameLinks::setPauseHooks(const PauseHooks& hooks) {
    // The cast gives null both for a dialog that does not exist and for one of another type; the
    // hooks are then not kept for later, so the dialog must exist before this call.
    auto* box =
        dynamic_cast<BoxPause*>(TopLayer::getInstance()->getDialog(TopLayer::Dialog::Pause));
    if (!box) {
        return;
    }
    box->setHelpCallback(hooks.help);
    box->setReplayCallback(hooks.replay);
    box->setResumeCallback(hooks.resume);
    box->setMenuCallback(hooks.menu);
    // Closing the dialog any other way (the back key) resumes the game too.
    box->setCloseCallback(hooks.resume);
}

void GameLinks::releasePauseHooks() {
    // Leaving a game may come when the dialog host is already gone, and then there is nothing to
    // release.
    if (!TopLayer::hasInstance()) {
        return;
    }
    auto* top = TopLayer::getInstance();
    if (auto* box = dynamic_cast<BoxPause*>(top->getDialog(TopLayer::Dialog::Pause))) {
        box->setHelpCallback({});
        box->setReplayCallback({});
        box->setResumeCallback({});
        box->setMenuCallback({});
        // This one gets a plain hide instead of an empty function, so that the back key still
        // closes the dialog.
        box->setCloseCallback([] { showPause(false); });
    }
    // Looked up separately from the pause dialog, as either may be absent; this replaces the
    // callback that showHelp stored.
    if (auto* box = dynamic_cast<BoxHelp*>(top->getDialog(TopLayer::Dialog::Help))) {
        box->setCloseCallback(hideHelp);
    }
}

void GameLinks::showHelp(const std::function<void()>& closed, int picture) {
    auto* top = TopLayer::getInstance();
    // Shown before the lookup, so that a box created by this call is found and gets its callback
    // and picture.
    top->setVisibleBoxHelp(true, false);
    if (auto* box = dynamic_cast<BoxHelp*>(top->getDialog(TopLayer::Dialog::Help))) {
        box->setCloseCallback(closed);
        box->openAtPicture(picture);
    }
}

void GameLinks::hideHelp() {
    TopLayer::getInstance()->setVisibleBoxHelp(false, false);
}
