// TopLayer: the dialog host, one for the whole run, above every screen and below the fade. It
// dims the screen behind an open dialog, slides dialogs in from above and out again, swallows
// the touches that would reach the screen below, and shows the special-item notification.
//
// The host builds each dialog the first time it is shown from a factory: its own pause, help
// and credits dialogs are registered from the start; start-up registers the settings,
// achievements and new-game dialogs of the libraries below and above. A factory gets the close
// callback the dialog's close control must call (it hides the dialog again).
//
//     TopLayer::registerDialog(TopLayer::Dialog::Setting, [](std::function<void()> close) {
//         auto* box = BoxSetting::create();
//         box->setCloseCallback(std::move(close));
//         return box;
//     });
//     TopLayer::getInstance()->setVisibleBoxSetting(true, false);
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListener;
class Label;
class LayerColor;
class Sprite;
}  // namespace engine
class NoticeBanner;
class WSprite;

class TopLayer : public engine::Node {
  public:
    enum class Dialog { Setting, Help, Pause, Achievement, Credit, NewGame };
    static constexpr int kDialogCount = 6;
    static constexpr int kDialogZOrder = 200;
    static constexpr int kBadgeZOrder = 999;
    static constexpr int kWaitMarkerTag = 1;
    static constexpr std::uint8_t kDimOpacity = 200;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kDimSeconds = 0.3f;
    static constexpr const char* kShownCountKey = "special_now";

    // Builds the dialog; `close` is what its close control calls.
    using DialogFactory = std::function<engine::Node*(std::function<void()> close)>;
    // What the back key does while the dialog is on show; the default is `close`.
    using BackAction = std::function<void(engine::Node* dialog)>;

    static void registerDialog(Dialog dialog, DialogFactory factory, BackAction back = {});
    // The number of special items in stock (the saved store's; 0 until start-up sets it).
    static void setSpecialStock(std::function<int()> stock);
    // "settings", "help", "pause", "achievements", "credit", "newgame".
    static const char* nameOf(Dialog dialog);
    static std::optional<Dialog> dialogNamed(const std::string& name);

    static TopLayer* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    bool init() override;

    void setVisibleBoxSetting(bool visible, bool second);
    void setVisibleBoxHelp(bool visible, bool second);
    void setVisibleBoxPause(bool visible, bool second);
    void setVisibleBoxAchievement(bool visible, bool second);
    void setVisibleBoxCredit(bool visible, bool second);
    void setVisibleBoxNewGame(bool visible, bool second);
    void setVisibleDialog(Dialog dialog, bool visible, bool second);
    void setVisibleAll(bool visible);

    void _setVisibleLayerColor(bool on);
    void updateLayerColor();
    void setVisibleWaitRequest(bool visible);
    void updateSpecialNotify();
    // A short line for the player over whatever is on show; it fades out by itself.
    void showNotice(const std::string& text);
    NoticeBanner* getNotice() const { return _notice; }

    // The dialog in the slot (shown, sliding or, for the new-game box, hidden), or nullptr.
    engine::Node* getDialog(Dialog dialog) const;
    // Whether the dialog is shown or sliding in (its tag is 1).
    bool isShown(Dialog dialog) const;
    // The dialog shown last that is still on show.
    std::optional<Dialog> shownDialog() const;
    // The back key: runs the shown dialog's back action; false when no dialog is on show.
    bool handleBack();

    engine::LayerColor* getLayerColor() const { return _layerColor; }
    int getShownSpecialCount() const;
    engine::Sprite* getSpecialBadge() const;

  private:
    struct DialogKind {
        DialogFactory factory;
        BackAction back;
    };
    static std::array<DialogKind, kDialogCount>& kinds();
    static engine::RefPtr<TopLayer>& instance();
    static std::function<int()>& stock();
    void _hideFinished(Dialog dialog, engine::Node* node);
    void _dropBadge();

    engine::Size _size;
    engine::LayerColor* _layerColor = nullptr;  // children, owned by this node
    engine::Node* _waitMarker = nullptr;
    NoticeBanner* _notice = nullptr;
    WSprite* _badge = nullptr;  // pooled, owned by this node while shown
    engine::Label* _badgeNumber = nullptr;
    std::map<std::string, int> _integers;
    std::array<engine::RefPtr<engine::Node>, kDialogCount> _slots;
    std::array<unsigned long long, kDialogCount> _shownOrder{};
    unsigned long long _showCount = 0;
    engine::RefPtr<engine::EventListener> _blocker;
};
