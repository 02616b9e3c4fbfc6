/*
 * Forwards preload, play and availability requests to the WHelper bridge and takes the answers
 * back through two handlers installed by the constructor. Those handlers capture this, which stays
 * valid because the one instance is a function-local static. A kind must pass isVideoType before
 * it is turned into a code for the host.
 */
#include "game/bridge/services/VideoController.h"

#include "engine/base/Log.h"
#include "game/bridge/WHelper.h"
#include "game/progress/DatabaseController.h"
#include "game/shell/core/BaseScene.h"

VideoController::VideoController() {
    auto* helper = WHelper::getInstance();
    helper->videoRewardHandler = [this](int kind, int amount) { playComplete(kind, amount); };
    helper->videoStatusHandler = [this](int kind, int status) { setVideoStatus(kind, status); };
}

VideoController* VideoController::getInstance() {
    static VideoController instance;
    return &instance;
}

void VideoController::preloadVideo(int type) {
    if (isVideoType(type)) {
        WHelper::getInstance()->preloadVideo(videoCode(type));
    }
}

void VideoController::playVideo(int type) {
    if (isVideoType(type)) {
        WHelper::getInstance()->playVideo(videoCode(type));
    }
}

bool VideoController::isCanPlayVideo(int type) {
    return isVideoType(type) && WHelper::getInstance()->canPlayVideo(videoCode(type));
}

void VideoController::playComplete(int type, int amount) {
    if (type != VIDEO_FREE_GOLD || amount < 1) {
        return;
    }
    DatabaseController::getInstance()->addSpecial(amount);
    // The stock has already grown at this point; the check covers a reward that arrives while
    // there is no scene whose count could be redrawn.
    if (BaseScene::hasInstance()) {
        BaseScene::getInstance()->updateSpecialCount();
    }
}

void VideoController::setVideoStatus(int type, int /*status*/) {
    if (!isVideoType(type)) {
        return;
    }
    engine::log("%s", videoName(type).c_str());
    // A copy: the callback may clear or replace itself while it runs.
    Callback callback = callbackFor(type);
    if (callback) {
        callback(true);
    }
}

VideoController::Callback& VideoController::callbackFor(int type) {
    switch (type) {
        case VIDEO_FREE_BEAN:
            return _callbackFreeBean;
        case VIDEO_FREE_HEALTH:
            return _callbackFreeHealth;
        // Kind 0 lands here, and so does any unknown kind. setVideoStatus filters unknown kinds
        // out first, but a direct caller would be handed the free-gold callback.
        default:
            return _callbackFreeGold;
    }
}
