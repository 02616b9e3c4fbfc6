// BoxPause: the pause dialog of a game: music and sound switches, help, and the three ways on
// (replay, resume, menu). The game screen installs the four button callbacks after each
// showing, since each showing may build a fresh dialog; a button without one only plays its
// sound.
//
//     TopLayer::getInstance()->setVisibleBoxPause(true, false);
//     auto* pause = static_cast<BoxPause*>(host->getDialog(TopLayer::Dialog::Pause));
//     pause->setResumeCallback([this] { resumeGame(); });
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;

class BoxPause : public engine::Node {
  public:
    using Callback = std::function<void()>;
    static constexpr int kWhichMusic = 1;
    static constexpr int kWhichSound = 2;

    static BoxPause* create();
    bool init() override;
    // Showing refreshes both switches from the volumes.
    void setVisible(bool visible) override;
    void updateState(WButtonSprite* button, int which);

    void setCloseCallback(Callback callback) { _closeCallback = std::move(callback); }
    void setHelpCallback(Callback callback) { _helpCallback = std::move(callback); }
    void setReplayCallback(Callback callback) { _replayCallback = std::move(callback); }
    void setResumeCallback(Callback callback) { _resumeCallback = std::move(callback); }
    void setMenuCallback(Callback callback) { _menuCallback = std::move(callback); }
    // The four button callbacks at once, in the order the dialog shows them.
    void setCallbacks(Callback help, Callback replay, Callback resume, Callback menu);
    const Callback& getCloseCallback() const { return _closeCallback; }
    // The back key: as the resume button; with no resume installed, as a close control.
    void pressResume();

    WButtonSprite* getMusicButton() const { return _music; }
    WButtonSprite* getSoundButton() const { return _sound; }

  private:
    static void _call(const Callback& callback);

    Callback _closeCallback;
    Callback _helpCallback;
    Callback _replayCallback;
    Callback _resumeCallback;
    Callback _menuCallback;
    WButtonSprite* _music = nullptr;  // children of the small plate
    WButtonSprite* _sound = nullptr;
};
