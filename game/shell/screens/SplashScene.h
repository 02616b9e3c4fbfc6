// SplashScene: the loading screen. It shows the flask animation for a second, fills the node
// pools, clears the promotion pictures of the last run, loads the pictures the game learned to
// preload, rests another second and hands over to the home screen.
//
//     BaseScene::registerScreen(SCENE_TYPE_SPLASH, {.create = [] { return SplashScene::scene();
//     }});
#pragma once

#include <functional>

#include "game/libs/WScene.h"

class SplashScene : public WScene {
  public:
    static constexpr int kPoolSize = 200;
    static constexpr float kRestSeconds = 1.0f;
    static constexpr const char* kPreloadList = "data.txt";

    static SplashScene* scene();
    bool init() override;

    // The loading work between the two rests: pools, old downloads, the preload list.
    static void preload();
    // What clears the promotion pictures the last run downloaded (the downloader knows their
    // names; it lives above the screens, so start-up installs it).
    static void setDownloadCleaner(std::function<void()> cleaner);
    // Copies the shipped preload list to the writable directory unless one is there already.
    static void copyPreloadList();
    // Home, with its entrance.
    static void finish();
};
