// DesktopHost: the host app's stand-in on the desktop. It logs every call the game makes into
// its host, reports the network from --offline, and plays a rewarded video the way a phone's
// host does: two seconds of game time later it answers that the video finished (21) and what
// it paid (18). Offline, no video plays and nothing is answered. Where a phone's game service
// would show its own achievements and leaderboard, the desktop shows the views it is given.
//
//     DesktopHost::install(options.offline, views);   // before the game starts
#pragma once

#include <functional>
#include <string>

#include "game/bridge/HostCall.h"

namespace tessaro::desktop {

class DesktopHost : public HostChannel {
  public:
    static constexpr float kVideoSeconds = 2.0f;
    // What a finished free-gold video pays, in special items.
    static constexpr int kVideoReward = 1;

    // What stands in for the game service's own screens (each may be empty).
    struct Views {
        std::function<void()> achievements;
        std::function<void()> leaderboard;
    };

    explicit DesktopHost(bool offline, Views views = {});

    // Makes a stand-in the game's host.
    static void install(bool offline, Views views = {});

    std::string invoke(const HostCall& call) override;

  private:
    void playVideo(const std::string& code);

    bool _offline;
    Views _views;
};

}  // namespace tessaro::desktop
