#include "app/desktop/DesktopHost.h"

#include <memory>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/bridge/BridgeTypes.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/WHelperAndroid.h"

namespace tessaro::desktop {

namespace {

// Names each pending answer; the main thread's own.
unsigned videosPlayed = 0;

std::string firstText(const HostCall& call) {
    if (call.arguments.empty()) {
        return "";
    }
    const auto* text = std::get_if<std::string>(&call.arguments.front());
    return text != nullptr ? *text : "";
}

}  // namespace

DesktopHost::DesktopHost(bool offline, Views views) : _offline(offline), _views(std::move(views)) {}

void DesktopHost::install(bool offline, Views views) {
    WHelperAndroid::getInstance()->setChannel(
        std::make_unique<DesktopHost>(offline, std::move(views)));
}

std::string DesktopHost::invoke(const HostCall& call) {
    engine::log("host: %s", call.describe().c_str());
    if (call.method == "isNetworked") {
        return _offline ? "0" : "1";
    }
    if (call.method == "canPlayVideo") {
        return _offline || videoTypeOfCode(firstText(call)) < 0 ? "0" : "1";
    }
    if (call.method == "playVideo") {
        playVideo(firstText(call));
    }
    if (call.method == "showAchievement" && _views.achievements) {
        _views.achievements();
    }
    if (call.method == "showLeaderboard" && _views.leaderboard) {
        _views.leaderboard();
    }
    return "";
}

void DesktopHost::playVideo(const std::string& code) {
    const int kind = videoTypeOfCode(code);
    if (_offline || kind < 0) {
        engine::log("host: no video plays (%s)", _offline ? "offline" : "unknown code");
        return;
    }
    // The answers go through the same hand-over to the main thread as a phone's. The pending
    // answer holds nothing of the host, so it may outlive it (the host lives in a process-wide
    // singleton, past the Director).
    const std::string kindText = std::to_string(kind);
    engine::Director::getInstance()->getScheduler()->schedule(
        [kindText](float) {
            engine::log("host: the video of kind %s finished and paid %d", kindText.c_str(),
                        kVideoReward);
            WHelper::postAnswer(21, kindText, "", "", "", "");
            WHelper::postAnswer(18, std::to_string(kVideoReward), kindText, "", "", "");
        },
        &videosPlayed, 0, 0, kVideoSeconds, false, "video " + std::to_string(++videosPlayed));
}

}  // namespace tessaro::desktop
