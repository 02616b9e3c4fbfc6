// VideoController: rewarded videos of three kinds. Playing one asks the host; the host's
// answers come back through the bridge: "finished" runs the kind's completion callback, and a
// free-gold reward adds special items to the stock. Whoever starts a video of a kind sets that
// kind's callback and clears it again when it no longer waits for the answer.
//
//     auto* videos = VideoController::getInstance();   // start-up makes it, so answers land
//     videos->_callbackFreeGold = [this](bool) { refreshButtons(); };
//     videos->playVideo(VIDEO_FREE_GOLD);
#pragma once

#include <functional>

#include "game/bridge/BridgeTypes.h"

class VideoController {
  public:
    using Callback = std::function<void(bool)>;

    // Created on first use; creating it connects it to the host's answers.
    static VideoController* getInstance();

    void preloadVideo(int type);
    void playVideo(int type);
    // False for kinds outside the table and when the host says no video can play.
    bool isCanPlayVideo(int type);
    // A reward: only free gold (0) with an amount of at least 1 adds special items.
    void playComplete(int type, int amount);
    // A video finished: logs the kind and runs its callback (with true) if one is set.
    void setVideoStatus(int type, int status);

    Callback& callbackFor(int type);

    Callback _callbackFreeBean;    // kind 1
    Callback _callbackFreeHealth;  // kind 2
    Callback _callbackFreeGold;    // kind 0

    VideoController(const VideoController&) = delete;
    VideoController& operator=(const VideoController&) = delete;

  private:
    VideoController();
};
