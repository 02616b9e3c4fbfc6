// BoxAchievement: the achievements dialog: four tabs (score, special, level, butterflies) with
// a badge of claimable rewards each, a scrolling list of the tab's achievements with their
// progress state and a claim button, a summary of all completed, and a close button. A claim
// pays the reward into the special-item stock. The dialog host builds it afresh each time it
// is shown and installs the close callback; the claimed callback lets the screen below refresh
// its own badge.
//
//     auto* box = BoxAchievement::create();                  // opens on tab 1
//     box->setCloseCallback(close);
//     box->setClaimedCallback([] { BaseScene::getInstance()->updateRewardCount(); });
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/progress/AchievementTypes.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class ScrollView;
}  // namespace engine
class WButtonSprite;
class WLabel;
class WSprite;

class BoxAchievement : public engine::Node {
  public:
    static constexpr int kTabCount = 4;
    static constexpr float kRowHeight = 150;
    static constexpr float kTabSeconds = 0.15f;
    static constexpr float kSmallTabScale = 0.7f;
    static constexpr int kTabMoveTag = 7;
    static constexpr const char* kClaimName = "btn_claim";
    static constexpr const char* kCheckName = "spr_check";
    static constexpr const char* kOrbName = "spr_orb";
    static constexpr const char* kProgressName = "lbl_progress";
    // Rows built in a frame besides those in view or next to it: a long tab's rows out of
    // view follow over the frames its slide-in shows, not all in the first.
    static constexpr int kRowsPerFrame = 2;

    static BoxAchievement* create();
    BoxAchievement() = default;
    ~BoxAchievement() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Shows another tab (1 to 4); the tab on show changes nothing.
    void changeTab(int tab);
    int getTabId() const { return _tab; }
    // Rebuilds the list from the current tab's achievements: the rows in view at once, the
    // others over the next frames, each before the list can show it.
    void reloadContent();
    // Whether every row of the tab on show is built.
    bool isListComplete() const { return _rowsToBuild.empty(); }
    // Completed achievements, claimed or not, in a tab (1 to 4) or among all for any other.
    int getRewardCount(int tab) const;
    // A pressed claim button: pays the reward and shows the row as claimed.
    void onClick(Achievement_Content index, const Achievement_State& state, engine::Node* row);

    void setCloseCallback(std::function<void()> callback) { _closeCallback = std::move(callback); }
    void setClaimedCallback(std::function<void()> callback) {
        _claimedCallback = std::move(callback);
    }

    WSprite* getPanel() const { return _panel; }
    engine::ScrollView* getList() const { return _list; }
    WButtonSprite* getTabButton(int tab) const;
    WSprite* getTabBadge(int tab) const;
    engine::Label* getTabBadgeLabel(int tab) const;
    WLabel* getSummaryLabel() const { return _summary; }
    WButtonSprite* getCloseButton() const { return _closeButton; }
    // The row of an achievement on show, or nullptr.
    engine::Node* getRow(Achievement_Content index) const;

  private:
    struct Tab {
        WButtonSprite* button = nullptr;
        WSprite* badge = nullptr;
        engine::Label* badgeLabel = nullptr;
    };
    // A claim button of a row on show, held until the list is rebuilt, and whether the touch
    // that may press it began inside the visible list.
    struct Claim {
        engine::RefPtr<WButtonSprite> button;
        Achievement_Content index;
        bool touchInList = false;
    };

    void _buildTabs();
    void _buildList();
    void _placeTabs(bool animated);
    void _updateBadges();
    engine::Node* _buildRow(Achievement_Content index, const Achievement_State& state);
    void _showRowState(engine::Node* row, const Achievement_State& state);
    void _clearRows();
    // A stretch of the list's inner container, from the bottom up.
    struct View {
        float bottom, top;
        bool reaches(float rowBottom) const {
            return rowBottom < top && rowBottom + kRowHeight > bottom;
        }
    };
    // What the list shows, widened by `margin` each way.
    View _view(float margin) const;
    float _rowBottom(Achievement_Content index) const;
    // Builds the rows waiting that lie within `margin` of the list's view, then up to `more`
    // of the others, top first.
    void _buildWaitingRows(float margin, int more);
    // Builds the rows coming into view and shows only those in it.
    void _followView();
    bool _touchInList(const engine::Vec2& worldPoint) const;
    void _pressClaim(Achievement_Content index);

    int _tab = 0;
    std::vector<Claim> _claims;
    std::vector<engine::Node*> _rows;               // in the list, owned by it
    std::vector<Achievement_Content> _rowsToBuild;  // top first
    std::array<Tab, kTabCount> _tabs{};
    WSprite* _panel = nullptr;  // children of this node's tree, owned by it
    engine::ScrollView* _list = nullptr;
    WLabel* _summary = nullptr;
    WButtonSprite* _closeButton = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchGate;
    std::function<void()> _closeCallback;
    std::function<void()> _claimedCallback;
};
