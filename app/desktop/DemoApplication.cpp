/*
 * Shows the engine's demo scene in a fixed 480 x 853 design size and hands it the back handler.
 * Going to the background stops the director's animation, and coming back starts it again.
 */
#include "app/desktop/DemoApplication.h"

#include "app/desktop/DemoScene.h"
#include "engine/core/Director.h"

namespace tessaro::desktop {

bool DemoApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    director->setDesignResolutionSize(480, 853, engine::ResolutionPolicy::ShowAll);
    auto* scene = DemoScene::create();
    scene->setOnBack(_onBack);
    director->runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void DemoApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

}  // namespace tessaro::desktop
