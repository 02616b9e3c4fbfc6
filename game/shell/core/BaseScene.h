// BaseScene: the one root scene of the whole run. It holds the screen on show in a content node
// scaled from device units to the design size, the dialog host above it, and a black fade layer
// above both that covers every change of screen. Screens are swapped inside it; the engine's
// scene is never replaced.
//
// The screens live in libraries above this one, so start-up registers how each is built (and
// the few calls the root scene makes on it) before the first getInstance().
//
//     BaseScene::registerScreen(SCENE_TYPE_HOME, {.create = [] { return HomeScene::scene(); }});
//     engine::Scene* stage = engine::Scene::create();
//     stage->addChild(BaseScene::getInstance());   // shows the loading screen at once
//     BaseScene::getInstance()->changeScene(SCENE_TYPE_CHOOSE);   // under the black fade
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "game/libs/WScene.h"
#include "game/shell/core/MenuPictures.h"
#include "game/shell/core/SceneType.h"

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

class BaseScene : public WScene {
  public:
    static constexpr int kTag = 999;
    static constexpr int kContentZOrder = 0;
    static constexpr int kTopLayerZOrder = 49;
    static constexpr int kFadeZOrder = 51;
    static constexpr float kFadeInSeconds = 0.4f;
    static constexpr float kHoldSeconds = 0.1f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr float kEntranceDelay = 0.5f;
    static constexpr const char* kMainMusic = "music/snd_music_main.mp3";

    // How a screen is built and what the root scene may ask of it; only `create` is needed.
    struct ScreenEntry {
        std::function<WScene*()> create = {};
        std::function<void(WScene*, float delay)> startEffect = {};
        std::function<void(WScene*)> updateRewardCount = {};
        std::function<void(WScene*)> updateSpecialCount = {};
        // The pictures only this screen shows (its backgrounds): not preloaded for home unless
        // home shows them, asked for ahead over the cover before the screen is entered, and let
        // go once it is left for another.
        std::vector<std::string> ownPictures = {};
        // Folders whose pictures in the learned list are this screen's own as well (the
        // board's pieces and effects, a couple of hundred small pictures).
        std::vector<std::string> ownFolders = {};
        // The sounds only this screen plays: decoded over the cover before it is entered, one
        // a frame, and let go once it is left.
        std::vector<std::string> ownSounds = {};
    };

    // Registered before the root scene is built; a later entry replaces the earlier one.
    static void registerScreen(SceneType type, ScreenEntry entry);
    static BaseScene* getInstance();
    static bool hasInstance();
    // Ends the run's root scene (tests start each case afresh); the registered screens stay.
    static void destroyInstance();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // A covered switch: input off, fade to black, swap, fade back, input on.
    void changeScene(SceneType type);
    // The immediate swap.
    void attackChangeScene(SceneType type);
    void startEffect();
    void updateSpecialCount();
    void updateRewardCount();

    // True from changeScene until the fade-out has ended.
    bool isChanging() const { return _changing; }
    WScene* getCurrentScreen() const { return _current; }
    // The SceneType on show, or -1 before the first screen.
    int getCurrentType() const;
    engine::Node* getContentNode() const { return _content; }
    engine::LayerColor* getFadeLayer() const { return _fade; }
    const engine::Size& getDesignSize() const { return _designSize; }
    const MenuPictures& getMenuPictures() const { return _menuPictures; }
    // The pictures asked for ahead (engine::TextureCache::prefetch) are decoded a frame's share
    // at a time from now on, until none is left.
    void decodeAheadOverFrames();
    // Asks for each of `pictures` not loaded yet to be decoded that way (without a shell
    // running, each is decoded when first shown, as before).
    static void askAhead(const std::vector<std::string>& pictures);
    // Pictures to ask ahead once the next screen is built, to become frames as they are
    // decoded over its fade-in (the loading screen's dialogs, which home opens in a tap).
    void askAheadAfterSwap(std::vector<std::string> pictures) { _afterSwap = std::move(pictures); }
    // The pictures other screens than `type` call their own and `type` does not show, of
    // `learned` (the learned list's names) for the folders a screen owns.
    static std::set<std::string> picturesOnlyOthersShow(SceneType type,
                                                        const std::vector<std::string>& learned);
    // A screen's own pictures: those it names and the learned list's in its folders.
    static std::vector<std::string> picturesOf(const ScreenEntry& entry,
                                               const std::vector<std::string>& learned);

    // The back key: the open dialog first, else the screen on show (WScene::onKeyBack).
    void onKeyBack() override;
    // What leaving the game from its first screen means on this host (the desktop quits, the
    // phone hands the key back to its host).
    void setQuitHandler(std::function<void()> handler) { _quitHandler = std::move(handler); }
    void quitFromBack();

    // The number of achievement rewards waiting, for the badges of home and the mode choice.
    static int rewardCount();

  private:
    BaseScene();
    static std::array<ScreenEntry, kSceneTypeCount>& screens();
    static engine::RefPtr<BaseScene>& instance();
    const ScreenEntry* entryOf(int type) const;
    void runHomeEntrance();
    // The pictures and sounds of the screen just left that the one on show does not use, let go.
    void letGoWhatWasOwnedBy(int leftType);
    // Decodes the next sound asked for ahead; false when none is left.
    bool decodeASound();

    engine::Size _designSize;
    engine::LayerColor* _fade = nullptr;  // children, owned by this node
    engine::Node* _content = nullptr;
    WScene* _current = nullptr;
    bool _changing = false;
    // The entrance was asked for while the change to home had not yet swapped.
    bool _entranceOnArrival = false;
    MenuPictures _menuPictures;
    std::vector<std::string> _soundsAhead;
    std::vector<std::string> _afterSwap;
    int _framesWithoutDecoding = 0;
    std::function<void()> _quitHandler;
};
