// BoxSetting: the settings dialog: a music and a sound switch and a close button on a small
// panel, each named in words, and a second page of comfort choices. Each switch shows "on" only
// while its volume is exactly 1.0; a press flips it between 1.0 and 0.0 through the settings. The
// dialog host shows it and installs the close callback.
//
//     auto* box = BoxSetting::create();
//     box->setCloseCallback([] { TopLayer::getInstance()->setVisibleBoxSetting(false, false); });
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class ComfortPage;
class WButtonSprite;
class WSprite;

class BoxSetting : public engine::Node {
  public:
    enum Switch { kMusic = 1, kSound = 2 };
    enum Page { kVolumesPage = 0, kComfortPage = 1 };

    static BoxSetting* create();
    bool init() override;

    // Showing refreshes both switches, so a change made elsewhere (the pause dialog) shows.
    void setVisible(bool visible) override;
    // Shows the switch's picture for its volume (which: kMusic or kSound).
    void updateState(WButtonSprite* button, int which);
    // The volumes (the first page) or the comfort choices.
    void showPage(int page);

    void setCloseCallback(std::function<void()> callback) { _closeCallback = std::move(callback); }

    WSprite* getPanel() const { return _panel; }
    WButtonSprite* getMusicButton() const { return _musicButton; }
    WButtonSprite* getSoundButton() const { return _soundButton; }
    WButtonSprite* getCloseButton() const { return _closeButton; }
    WButtonSprite* getMoreButton() const { return _moreButton; }
    ComfortPage* getComfortPage() const { return _comfortPage; }

  private:
    void _toggle(int which);

    std::function<void()> _closeCallback;
    // Children of this node's tree, owned by it.
    WSprite* _panel = nullptr;
    WButtonSprite* _musicButton = nullptr;
    WButtonSprite* _soundButton = nullptr;
    WButtonSprite* _closeButton = nullptr;
    engine::Node* _volumes = nullptr;
    WButtonSprite* _moreButton = nullptr;
    ComfortPage* _comfortPage = nullptr;
};
