// BoxNewGame: the promotion dialog: the promoted game's picture (with a loading animation
// while it downloads), its text, a play-now button that opens its store link and a close
// button. The dialog host creates it once and shows and hides it; each showing asks the
// promotion store again, which answers from memory after the first success.
//
//     TopLayer::registerDialog(TopLayer::Dialog::NewGame, BoxNewGame::dialogFactory());
//     TopLayer::getInstance()->setVisibleBoxNewGame(true, false);
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "game/progress/StructNewGame.h"

class WButtonSprite;
class WLabel;
class WSprite;

class BoxNewGame : public engine::Node {
  public:
    using Callback = std::function<void()>;
    static constexpr int kAskTag = 2;
    static constexpr float kAskDelay = 0.3f;
    static constexpr int kPictureAsked = 2;  // what the picture download is told; it is unused
    static constexpr const char* kPlaceholder = "dialog/img_newsgame_demo.png";

    static BoxNewGame* create();
    // What the dialog host builds the box with.
    static std::function<engine::Node*(std::function<void()> close)> dialogFactory();
    ~BoxNewGame() override;
    bool init() override;

    // Showing the box also asks for the promotion (0.3 s later).
    void setVisible(bool visible) override;
    void setInformation(const StructNewGame& record);

    void setCloseCallback(Callback callback) { _closeCallback = std::move(callback); }
    const Callback& getCloseCallback() const { return _closeCallback; }

    WSprite* getBackground() const { return _background; }
    WSprite* getPicture() const { return _picture; }
    WLabel* getText() const { return _text; }
    WButtonSprite* getPlayButton() const { return _play; }
    WButtonSprite* getCloseButton() const { return _close; }

  private:
    Callback _closeCallback;
    // The store keeps the answer callback for the whole run; it reaches the box only while
    // the box lives.
    std::shared_ptr<BoxNewGame*> _self;
    WSprite* _background = nullptr;  // children
    WSprite* _picture = nullptr;
    WLabel* _text = nullptr;
    WButtonSprite* _play = nullptr;
    WButtonSprite* _close = nullptr;
};
