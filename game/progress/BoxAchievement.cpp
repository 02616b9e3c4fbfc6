/*
 * Shows the achievement records one tab at a time as rows in a scrolling list, and turns a press
 * on a row's button into a claim. Choosing a tab empties the list and queues its achievement
 * indexes. Rows in view are built from that queue at once, the rest a few per frame or when
 * scrolling reaches them. A touch gate that runs ahead of the buttons notes whether a touch began
 * inside the list, and a press is dropped unless it did. The records stay in the controller, so
 * counts and row states are read from it again when needed.
 */
#include "game/progress/BoxAchievement.h"

#include <algorithm>
#include <optional>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WScale9Sprite.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/progress/AchievementController.h"

namespace {

constexpr const char* kButtonSound = "sound/snd_button.mp3";
constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr const char* kClaimOn = "button/btn_claim_on.png";
constexpr const char* kClaimOff = "button/btn_claim_off.png";

// The pictures of one tab: its button when chosen, its button otherwise, and the icon drawn at the
// left of each of its rows.
struct TabPictures {
    const char* on;
    const char* off;
    const char* icon;
};

// Indexed by tab number less one, so the order here has to match the tab numbers that
// achievementRangeOfTab takes.
constexpr TabPictures kTabPictures[BoxAchievement::kTabCount] = {
    {"button/tab_score_on.png", "button/tab_score_off.png", "dialog/img_score.png"},
    {"button/tab_orb_on.png", "button/tab_orb_off.png", "dialog/img_orb.png"},
    {"button/tab_quest_on.png", "button/tab_quest_off.png", "dialog/img_quests.png"},
    {"button/tab_fire_on.png", "button/tab_fire_off.png", "dialog/img_fires.png"},
};

// The list's inset from the dialog picture's edges.
// The tabs' reward numbers take the size the gift buttons' badges use, so two digits sit inside
// the little red badge.
constexpr float kBadgeScale = 0.35f;
constexpr float kListLeft = 50;
constexpr float kListRight = 50;
// The strip this leaves under the list also holds the summary plate, centred at half this height,
// 35 above the panel's lower edge.
constexpr float kListBottom = 70;
constexpr float kListTop = 50;
// Also taken off the list's width when rows are centred, so they sit half of this, 8, to the left
// of the list's middle.
constexpr float kTrackWidth = 16;
// How far the tabs reach down behind the dialog's top edge.
constexpr float kTabOverlap = 20;
constexpr std::uint8_t kPendingOpacity = 150;
// Has to stay ahead of the claim buttons: _pressClaim relies on the flags the gate sets when the
// touch begins.
constexpr int kTouchGatePriority = -1;

// The clamp keeps the index inside the table for any number: tab 0 gives the first tab's pictures
// and tab 9 the fourth's.
const TabPictures& picturesOf(int tab) {
    return kTabPictures[std::clamp(tab, 1, BoxAchievement::kTabCount) - 1];
}

void playButtonSound() {
    WAudioControl::getInstance()->playEffectSound(kButtonSound, false, nullptr);
}

AchievementController& achievements() {
    return *AchievementController::getInstance();
}

// A row's part by name: the claim button sits on the row, the orb and check in its gift box.
engine::Node* partOf(const engine::Node* row, const char* name) {
    // The row's own children are tried before their children, and the search goes no deeper. A
    // name found at neither level gives nullptr.
    if (engine::Node* found = row->getChildByName(name)) {
        return found;
    }
    for (const engine::Node* child : row->getChildren()) {
        if (engine::Node* found = child->getChildByName(name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// The first tab is chosen after the box is made, because changeTab works on the tab buttons and
// the list that init builds.
BoxAchievement* BoxAchievement::create() {
    auto* box = engine::makeAutoreleased<BoxAchievement>();
    if (box != nullptr) {
        box->changeTab(1);
    }
    return box;
}

// Defined here, where the listener and button types held through RefPtr are complete; the header
// only declares their names.
BoxAchievement::~BoxAchievement() = default;

// The order matters: the tabs and the list are added to the panel and measured from its size, so
// the panel comes first, and the badges are filled last, once their labels and the summary exist.
bool BoxAchievement::init() {
    if (!engine::Node::init()) {
        return false;
    }
    _panel = WSprite::create("dialog/dialog_achievement.png");
    addChild(_panel);
    _buildTabs();
    _buildList();

    const engine::Size panel = _panel->getContentSize();
    auto* plate = WSprite::create("dialog/box_nv.png");
    plate->setPosition(panel.width / 2, kListBottom / 2);
    _panel->addChild(plate);
    // The text is a placeholder; _updateBadges replaces it before init returns.
    _summary =
        WLabel::createWithTTF("00/00", kFont, 30, engine::Size(), engine::TextHAlignment::Center,
                              engine::TextVAlignment::Center);
    _summary->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(_summary);

    _closeButton = WButtonSprite::create("button/btn_close.png", "");
    _closeButton->setEffect(WButtonSprite::kEffectTint, 1.0f);
    _closeButton->setPosition(panel.width - 30, panel.height - 30);
    _closeButton->setOnTouchFunc([this] {
        if (_closeCallback) {
            _closeCallback();
        }
        playButtonSound();
    });
    _panel->addChild(_closeButton, 2);

    // Every touch on the dialog notes, for every claim button, whether it began on the part
    // of the list on show; the gate never takes the touch itself.
    _touchGate = engine::EventListenerTouchOneByOne::create();
    _touchGate->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const bool inside = _touchInList(touch->getLocation());
        // A button's callback is given no touch position, so the answer is kept on each claim
        // until _pressClaim reads it.
        for (Claim& claim : _claims) {
            claim.touchInList = inside;
        }
        return false;
    };
    _updateBadges();
    return true;
}

void BoxAchievement::onEnter() {
    engine::Node::onEnter();
    // Ahead of every node's listener: the list takes the touches that begin on it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _touchGate.get(), kTouchGatePriority);
}

// The gate is registered without a node to follow and its callback captures this box, so each
// onEnter needs this matching removal; otherwise touches would go on reaching a box that has left
// the scene.
void BoxAchievement::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchGate.get());
    engine::Node::onExit();
}

// Makes the buttons with their badges but gives the buttons no position: _placeTabs does that once
// a tab is chosen. The badge is a child of its button, so it moves and shrinks with it.
void BoxAchievement::_buildTabs() {
    for (int tab = 1; tab <= kTabCount; ++tab) {
        Tab& slot = _tabs[static_cast<std::size_t>(tab - 1)];
        slot.button = WButtonSprite::create(picturesOf(tab).off, "");
        // The tab number is captured by value, so each button keeps its own after the loop has
        // moved on.
        slot.button->setOnTouchFunc([this, tab] {
            changeTab(tab);
            playButtonSound();
        });
        // Behind the dialog picture, so the picture's top edge covers the tabs' feet.
        _panel->addChild(slot.button, -1);

        const engine::Size size = slot.button->getContentSize();
        slot.badge = WSprite::create("dialog/item_noti.png");
        slot.badge->setPosition(size.width - 16, size.height - 16);
        slot.button->addChild(slot.badge);
        slot.badgeLabel = engine::Label::createWithBMFont("number/font_1.fnt", "0");
        slot.badgeLabel->setScale(kBadgeScale);
        slot.badgeLabel->setPosition(slot.badge->getContentSize().width / 2,
                                     slot.badge->getContentSize().height / 2);
        slot.badge->addChild(slot.badgeLabel);
    }
}

void BoxAchievement::_buildList() {
    const engine::Size panel = _panel->getContentSize();
    const engine::Size area(panel.width - kListLeft - kListRight,
                            panel.height - kListBottom - kListTop);
    _list = engine::ScrollView::create();
    _list->setDirection(engine::ScrollView::Direction::Vertical);
    _list->setContentSize(area);
    // Just a starting size; reloadContent sets the height again for the number of rows in the tab.
    _list->setInnerContainerSize(area);
    _list->setBounceEnabled(true);
    _list->setClippingEnabled(true);
    _list->setScrollBarEnabled(true);
    _list->setScrollBarWidth(8);
    _list->setScrollBarColor(engine::Color3B(255, 255, 255));
    _list->setScrollBarOpacity(255);
    _list->setPosition(kListLeft, kListBottom);
    // Scrolling can outrun the building done per frame, so each scroll step also builds the
    // waiting rows it uncovers.
    _list->setScrollCallback([this](engine::ScrollView*) { _followView(); });
    _panel->addChild(_list);

    auto* track = WScale9Sprite::create("dialog/item_bg_scroll.png");
    track->setInsetTop(20);
    track->setInsetBottom(20);
    track->setPreferredSize(engine::Size(kTrackWidth, area.height));
    // Centred half its width in from the list's right edge. With a panel 600 wide the list spans
    // 50 to 550, and the track is centred at 542 and covers 534 to 550.
    track->setPosition(kListLeft + area.width - kTrackWidth / 2, kListBottom + area.height / 2);
    _panel->addChild(track, -1);
}

// Tabs count from 1 and the array from 0. A number outside 1 to 4 gives nullptr here and in the
// two badge getters below.
WButtonSprite* BoxAchievement::getTabButton(int tab) const {
    return tab >= 1 && tab <= kTabCount ? _tabs[static_cast<std::size_t>(tab - 1)].button : nullptr;
}

WSprite* BoxAchievement::getTabBadge(int tab) const {
    return tab >= 1 && tab <= kTabCount ? _tabs[static_cast<std::size_t>(tab - 1)].badge : nullptr;
}

engine::Label* BoxAchievement::getTabBadgeLabel(int tab) const {
    return tab >= 1 && tab <= kTabCount ? _tabs[static_cast<std::size_t>(tab - 1)].badgeLabel
                                        : nullptr;
}

void BoxAchievement::changeTab(int tab) {
    if (tab == _tab || tab < 1 || tab > kTabCount) {
        return;
    }
    // The first tab shown places the row at once; later changes move it.
    const bool animated = _tab != 0;
    // Set before the calls below: the range of rows, their heights in the list, their icon and the
    // size of each tab button are all worked out from _tab.
    _tab = tab;
    reloadContent();
    for (int t = 1; t <= kTabCount; ++t) {
        getTabButton(t)->setFrame(t == tab ? picturesOf(t).on : picturesOf(t).off, "", true);
    }
    _placeTabs(animated);
}

// The tabs stand side by side above the dialog, closed up, the chosen one at full size.
void BoxAchievement::_placeTabs(bool animated) {
    const engine::Size panel = _panel->getContentSize();
    // The whole width is summed first so that the row can be centred. With buttons 100 wide on a
    // panel 600 wide and tab 1 chosen, the row is 100 + 3 * 70 = 310 wide and starts at 145; the
    // first button is centred at 195 and the second at 280.
    float rowWidth = 0;
    for (int t = 1; t <= kTabCount; ++t) {
        const float scale = t == _tab ? 1.0f : kSmallTabScale;
        rowWidth += getTabButton(t)->getContentSize().width * scale;
    }
    float left = (panel.width - rowWidth) / 2;
    for (int t = 1; t <= kTabCount; ++t) {
        WButtonSprite* button = getTabButton(t);
        const float scale = t == _tab ? 1.0f : kSmallTabScale;
        const engine::Size size = button->getContentSize();
        // Half the scaled height is added to a fixed base line, so large and small tabs alike have
        // their lower edge 20 below the panel's top.
        const engine::Vec2 place(left + size.width * scale / 2,
                                 panel.height - kTabOverlap + size.height * scale / 2);
        left += size.width * scale;
        // A tab chosen while the last slide is still running would otherwise leave two moves
        // pulling the button to different places. Stopping by tag leaves the button's other
        // actions alone.
        button->stopAllActionsByTag(kTabMoveTag);
        if (!animated) {
            button->setPosition(place);
            button->setScale(scale);
            continue;
        }
        engine::Action* move = engine::Spawn::create({
            engine::MoveTo::create(kTabSeconds, place),
            engine::ScaleTo::create(kTabSeconds, scale),
        });
        move->setTag(kTabMoveTag);
        button->runAction(move);
    }
}

void BoxAchievement::reloadContent() {
    // Also empties the queue, so rows of the previous tab that were still waiting are never built
    // into this one.
    _clearRows();
    const AchievementRange range = achievementRangeOfTab(_tab);
    const int count = range.last - range.first + 1;
    const engine::Size area = _list->getContentSize();
    // Never lower than the visible area: with an area 600 high, ten rows need 1500, while two rows
    // need 300 and the container stays at 600.
    const float height = std::max(area.height, kRowHeight * static_cast<float>(count));
    _list->setInnerContainerSize(engine::Size(area.width, height));
    // Comes before the first _followView, which reads the scroll position to decide which rows to
    // build at once. A scroll callback raised here finds no rows and an empty queue.
    _list->jumpToTop();
    for (int index = range.first; index <= range.last; ++index) {
        _rowsToBuild.push_back(static_cast<Achievement_Content>(index));
    }
    // Each row's texts cost a fraction of a millisecond to lay out and as much to paint, and
    // the score tab has dozens: those out of view wait for the next frames.
    _followView();
    if (!_rowsToBuild.empty()) {
        scheduleUpdate();
    }
}

void BoxAchievement::update(float) {
    // A row next to the view could be dragged in by the next frame.
    _buildWaitingRows(kRowHeight, kRowsPerFrame);
    // Rows built ahead in the margin have not had their visibility set yet; this hides them until
    // they scroll in.
    _followView();
    if (_rowsToBuild.empty()) {
        unscheduleUpdate();
    }
}

// The container's y goes below zero as the list shows higher parts, so its negative is the lowest
// height on show. With an area 600 high and a container of 1500, the top of the list is at y =
// -900 and the view is 900 to 1500; a margin of 150 widens it to 750 to 1650.
BoxAchievement::View BoxAchievement::_view(float margin) const {
    const float bottom = -_list->getInnerContainerPosition().y - margin;
    return {bottom, bottom + _list->getContentSize().height + 2 * margin};
}

// For a tab of ten achievements the first row's bottom is at 150 * 9 = 1350 and the last one's at
// 0. The result holds for the tab on show only.
float BoxAchievement::_rowBottom(Achievement_Content index) const {
    // The last of the range lies lowest; a short list sits at the bottom of the area.
    return kRowHeight * static_cast<float>(achievementRangeOfTab(_tab).last - index);
}

// Building comes first, so rows made by this very call also get their visibility set. Each row's
// tag holds its achievement index, which gives its place.
void BoxAchievement::_followView() {
    _buildWaitingRows(0, 0);
    // A row out of view is clipped away whole: not drawing it spares painting its texts
    // before it scrolls in.
    const View view = _view(0);
    for (engine::Node* row : _rows) {
        row->setVisible(view.reaches(_rowBottom(static_cast<Achievement_Content>(row->getTag()))));
    }
}

void BoxAchievement::_buildWaitingRows(float margin, int more) {
    const View view = _view(margin);
    const float middle = (_list->getContentSize().width - kTrackWidth) / 2;
    // getAchievement returns a copy of the whole map, and this method runs on each scroll step, so
    // the copy is made once at most and not at all when no row is built.
    std::optional<AchievementController::Achievements> all;
    std::vector<Achievement_Content> waiting;
    for (Achievement_Content index : _rowsToBuild) {
        const float bottom = _rowBottom(index);
        // A row that merely touches the edge counts as outside: with a view from 900 to 1500, the
        // row from 750 to 900 waits.
        const bool inView = view.reaches(bottom);
        if (!inView && more <= 0) {
            waiting.push_back(index);
            continue;
        }
        // Rows in view are built without using up the allowance. With `more` at 2, three waiting
        // rows in view and ten outside it, five are built and eight keep waiting in their order.
        more -= inView ? 0 : 1;
        if (!all) {
            all = achievements().getAchievement();
        }
        engine::Node* row = _buildRow(index, all->at(index));
        row->setPosition(middle, bottom + kRowHeight / 2);
        _list->addChild(row);
        _rows.push_back(row);
    }
    // Replaced after the loop, which is still walking the old queue until then.
    _rowsToBuild = std::move(waiting);
}

// Builds the row's parts under fixed names, so that _showRowState and onClick can find them later
// through partOf. The caller places the row and adds it to the list.
engine::Node* BoxAchievement::_buildRow(Achievement_Content index, const Achievement_State& state) {
    auto* row = WSprite::create("dialog/box_achievement.png");
    // getRow and _followView read the achievement index back from this tag.
    row->setTag(static_cast<int>(index));
    const engine::Size size = row->getContentSize();
    const float middle = size.height / 2;

    auto* icon = WSprite::create(picturesOf(_tab).icon);
    icon->setScale(0.8f);
    icon->setPosition(55, middle);
    row->addChild(icon);

    constexpr float kTextLeft = 105;
    constexpr float kTextWidth = 215;
    auto* name =
        WLabel::createWithTTF(state.name, kFont, 20, engine::Size(kTextWidth, 0),
                              engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    name->setTextColor(engine::Color4B(243, 139, 4, 255));
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(kTextLeft, middle + 38);
    row->addChild(name);
    auto* description =
        WLabel::createWithTTF(state.description, kFont, 19, engine::Size(kTextWidth, 0),
                              engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    // Dark on the light plate: the font's white would not show.
    description->setTextColor(engine::Color4B(118, 78, 46, 255));
    description->setAnchorPoint(engine::Vec2(0, 0.5f));
    description->setPosition(kTextLeft, middle - 14);
    row->addChild(description);

    auto* gift = WSprite::create("dialog/box_gift.png");
    gift->setScale(0.7f);
    gift->setPosition(370, middle);
    // Hidden, not left out, when there is no reward to pay: the orb and the check inside it must
    // still exist for partOf to find.
    gift->setVisible(state.reward >= 1);
    row->addChild(gift);
    const engine::Size giftSize = gift->getContentSize();
    auto* orb = WSprite::create("dialog/item_orb.png");
    orb->setName(kOrbName);
    orb->setPosition(giftSize.width / 2, giftSize.height / 2 + 8);
    gift->addChild(orb);
    auto* amount =
        engine::Label::createWithBMFont("number/font_4.fnt", "x" + std::to_string(state.reward));
    amount->setPosition(giftSize.width / 2, 22);
    gift->addChild(amount);
    auto* check = WSprite::create("dialog/item_check.png");
    check->setName(kCheckName);
    check->setPosition(giftSize.width / 2, giftSize.height / 2);
    gift->addChild(check);

    // How far the player has come, under the claim button: the best report against the target.
    auto* progress = WLabel::createWithTTF(
        WSupport::groupDigits(state.progress) + " / " + WSupport::groupDigits(state.target), kFont,
        16, engine::Size(), engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    progress->setName(kProgressName);
    progress->setTextColor(engine::Color4B(118, 78, 46, 255));
    progress->setPosition(size.width - 100, 31);
    row->addChild(progress);

    auto* claim = WButtonSprite::create(kClaimOff, "");
    claim->setName(kClaimName);
    claim->setPosition(size.width - 100, middle + 14);
    // The button does not keep the touch to itself, so a drag that begins on it can still scroll
    // the list.
    claim->enableSwallow(false);
    // Only the index is captured; the record is looked up at the press, since it may have changed
    // after the row was built.
    claim->setOnTouchFunc([this, index] { _pressClaim(index); });
    row->addChild(claim);
    // The flag starts false, so a button built after a touch began cannot be pressed by that
    // touch.
    _claims.push_back(Claim{claim, index});

    // Has to follow the adding of the button and the gift box, whose parts it looks up by name.
    _showRowState(row, state);
    return row;
}

// Sets all parts that depend on the record. Completed and unclaimed shows the lit button, which
// takes touches unless the claim is pending; a pending one is dimmed instead. Any other record
// shows the unlit button with touches off. The orb and the check are never both shown.
void BoxAchievement::_showRowState(engine::Node* row, const Achievement_State& state) {
    auto* claim = static_cast<WButtonSprite*>(partOf(row, kClaimName));
    const bool claimable = state.completed && !state.claimed;
    claim->setFrame(claimable ? kClaimOn : kClaimOff, "", true);
    claim->setOpacity(claimable && state.pending ? kPendingOpacity : 255);
    claim->enableTouch(claimable && !state.pending);
    partOf(row, kOrbName)->setVisible(!state.claimed);
    partOf(row, kCheckName)->setVisible(state.claimed);
}

// Hands the built rows to the pool and forgets them. The claims hold references to the rows'
// buttons, and _rows holds plain pointers that must not be used once the rows are given away, so
// both are emptied here.
void BoxAchievement::_clearRows() {
    _claims.clear();
    _rowsToBuild.clear();
    for (engine::Node* row : _rows) {
        row->stopAllActions();
        WPoolManager::getInstance()->privateCleanObject(row);
    }
    _rows.clear();
}

engine::Node* BoxAchievement::getRow(Achievement_Content index) const {
    for (engine::Node* row : _rows) {
        if (row->getTag() == static_cast<int>(index)) {
            return row;
        }
    }
    // Reached for an achievement of another tab and also for one of this tab whose row is still
    // waiting to be built.
    return nullptr;
}

bool BoxAchievement::_touchInList(const engine::Vec2& worldPoint) const {
    // Measured in the list's own space, so the test holds wherever the dialog stands and at any
    // scale. Points exactly on an edge count as inside.
    const engine::Vec2 local = _list->convertToNodeSpace(worldPoint);
    const engine::Size& size = _list->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Scrolled rows can have their button outside the visible list, where it is clipped but could
// still be touched; the flag from the gate turns such a press away. So does a claim or row that is
// no longer on show.
void BoxAchievement::_pressClaim(Achievement_Content index) {
    const auto claim = std::find_if(_claims.begin(), _claims.end(),
                                    [index](const Claim& c) { return c.index == index; });
    engine::Node* row = getRow(index);
    if (claim == _claims.end() || !claim->touchInList || row == nullptr) {
        return;
    }
    onClick(index, achievements().getAchievement().at(index), row);
}

void BoxAchievement::onClick(Achievement_Content index, const Achievement_State&,
                             engine::Node* row) {
    auto* claim = static_cast<WButtonSprite*>(partOf(row, kClaimName));
    // The button is switched off before the claim is made, so it takes no second press while the
    // row stays on show.
    claim->setFrame(kClaimOff, "", true);
    claim->enableTouch(false);
    playButtonSound();
    achievements().claimReward(index);
    // Called after the claim, so a count of claimable rewards read in the callback already leaves
    // this one out.
    if (_claimedCallback) {
        _claimedCallback();
    }
    // The check appears at once while the orb rises 50 for 0.2 seconds and fades over 0.3. A row
    // built later for this claimed achievement starts with the orb hidden and plays no animation.
    partOf(row, kCheckName)->setVisible(true);
    partOf(row, kOrbName)
        ->runAction(engine::Spawn::create({
            engine::MoveBy::create(0.2f, engine::Vec2(0, 50)),
            engine::FadeOut::create(0.3f),
        }));
    _updateBadges();
}

// Unlike the controller's method of the same name, this counts claimed achievements too: with
// three completed and one of them claimed it gives 3, the controller 2. The lookup by at() needs a
// record for each index in the range.
int BoxAchievement::getRewardCount(int tab) const {
    const AchievementRange range = achievementRangeOfTab(tab);
    const auto all = achievements().getAchievement();
    int count = 0;
    for (int index = range.first; index <= range.last; ++index) {
        count += all.at(static_cast<Achievement_Content>(index)).completed ? 1 : 0;
    }
    return count;
}

void BoxAchievement::_updateBadges() {
    for (int t = 1; t <= kTabCount; ++t) {
        // The badges take the controller's count, so a claim lowers its tab's number, and a tab
        // with nothing to claim hides its badge.
        const std::string count = std::to_string(achievements().getRewardCount(t));
        getTabBadgeLabel(t)->setString(count);
        getTabBadge(t)->setVisible(count != "0");
    }
    // The tab number -1 lies outside 1 to 4 and so spans all achievements. Twelve completed gives
    // "12/63", and claiming one of them leaves it unchanged.
    _summary->setString(std::to_string(getRewardCount(-1)) + "/" +
                        std::to_string(kAchievementCount));
}
