// SplashScene: the loading screen. It shows the flask animation for a second, then, spread over
// the frames of another second, fills the node pools, clears the promotion pictures of the last
// run, loads the pictures the game learned to preload and the sounds of a game, and hands over
// to the home screen when that second is over (finishing at once what is left).
//
//     BaseScene::registerScreen(SCENE_TYPE_SPLASH, {.create = [] { return SplashScene::scene();
//     }});
#pragma once

#include <functional>

#include "game/libs/WScene.h"
#include "game/shell/screens/LoadingSteps.h"

class SplashScene : public WScene {
  public:
    static constexpr int kPoolSize = 200;
    static constexpr float kRestSeconds = 1.0f;
    static constexpr const char* kPreloadList = "data.txt";
    // The dialogs' pictures open only in a tap from home on: they are decoded over home's
    // fade-in, not held beside the loading screen's and home's backgrounds at the change.
    static constexpr const char* kAfterHomeFolder = "dialog/";
    static constexpr int kPoolBatch = 20;
    // The share of a frame the loading work may take.
    static constexpr double kPreloadSecondsPerFrame = 0.006;

    static SplashScene* scene();
    bool init() override;

    void update(float dt) override;

    // The loading work of the second rest, in order: the sound device, pools, old downloads, the
    // preload list's pictures, the sounds.
    static LoadingSteps preloadSteps();
    // All of it at once.
    static void preload() { preloadSteps().runAll(); }
    // What clears the promotion pictures the last run downloaded (the downloader knows their
    // names; it lives above the screens, so start-up installs it).
    static void setDownloadCleaner(std::function<void()> cleaner);
    // Copies the shipped preload list to the writable directory unless one is there already.
    static void copyPreloadList();
    // Home, with its entrance.
    static void finish();

  private:
    void _startPreload();

    LoadingSteps _steps;
    float _preloadSeconds = 0;
};
