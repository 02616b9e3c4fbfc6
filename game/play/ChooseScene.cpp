/*
 * Builds the mode choice and sends the player on from it. The init method gives each control its
 * resting place, and enter then moves it a screen's width or height away and slides it back after
 * a staggered delay. A tapped mode goes through startMode, which stores the choice in GameDefine
 * before the screen changes. The promoted game is asked for last, once its listener is in place,
 * and onExit drops that listener. A flag that outlives the scene limits how often the promotion
 * dialog opens by itself.
 */
#include "game/play/ChooseScene.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "game/board/GameDefine.h"
#include "game/bridge/WHelper.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WSprite.h"
#include "game/progress/SettingController.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ShellButtons.h"
#include "game/shell/core/TopLayer.h"

namespace {

constexpr float kBadgeScale = 0.35f;
constexpr int kPromotionFadeTag = 31;
constexpr float kSideMargin = 20;
// The header row of side doors, its height left out of the usable area.
constexpr float kHeaderHeight = 160;

// A function-local static lasts for the whole process, so rebuilding the scene does not set it
// again; callers change it through the returned reference.
bool& autoShow() {
    static bool pending = true;
    return pending;
}

TopLayer& host() {
    return *TopLayer::getInstance();
}

// Puts the node at `place` at once, far off by `from`, and slides it back after `delay`.
void enter(engine::Node* node, const engine::Vec2& from, float delay, bool backEase) {
    // The resting place is read before the node is moved, so the caller must have positioned the
    // node first; MoveTo then targets that absolute point.
    const engine::Vec2 place = node->getPosition();
    node->setPosition(place + from);
    auto* move = engine::MoveTo::create(ChooseScene::kMoveSeconds, place);
    // The cast gives both branches one pointer type, which the conditional expression needs.
    engine::ActionInterval* eased =
        backEase ? static_cast<engine::ActionInterval*>(engine::EaseBackOut::create(move))
                 : engine::EaseExponentialOut::create(move);
    node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), eased}));
}

}  // namespace

ChooseScene* ChooseScene::scene() {
    return engine::makeAutoreleased<ChooseScene>();
}

bool ChooseScene::isAutoShowPending() {
    return autoShow();
}

void ChooseScene::resetAutoShow() {
    autoShow() = true;
}

void ChooseScene::startMode(GameMode mode, int screen) {
    // Level and mode are stored before the scene change, so a screen built during that call
    // already finds them.
    GameDefine::getInstance()->setLevelGame(1);
    GameDefine::getInstance()->setTypeGame(numberOf(mode));
    BaseScene::getInstance()->changeScene(static_cast<SceneType>(screen));
}

bool ChooseScene::init() {
    WScene::init();
    const engine::Size size = getSize();
    ShellButtons::addCentredBackground(this, "bg/bg2.png");
    const float topY = ShellButtons::headerY(size);
    WButtonSprite* back = ShellButtons::addBackButton(this, SCENE_TYPE_HOME);

    auto* gift = ShellButtons::menuButton("button/btn_gift.png",
                                          [] { host().setVisibleBoxAchievement(true, false); });
    gift->setPosition(size.width - 70, topY);
    addChild(gift, 2);
    // As a child of the gift button, the badge is placed in the button's own coordinates and
    // slides in with it.
    WSprite* badge = WSprite::create("dialog/item_noti.png");
    badge->setPosition(gift->getContentSize().width - 10, gift->getContentSize().height / 2 + 25);
    gift->addChild(badge);
    _rewardBadge = engine::Label::createWithBMFont("number/font_1.fnt", "0");
    _rewardBadge->setScale(kBadgeScale);
    _rewardBadge->setPosition(badge->getContentSize().width / 2,
                              badge->getContentSize().height / 2);
    badge->addChild(_rewardBadge);
    // Has to follow the creation of the label, because the update skips a null badge and the
    // placeholder "0" would stay.
    _updateRewardCount();

    auto* leaderboard = ShellButtons::menuButton(
        "button/btn_leaderboard.png", [] { WHelper::getInstance()->showLeaderboard(0); });
    leaderboard->setPosition(size.width - 190, topY);
    addChild(leaderboard, 2);
    auto* achievements = ShellButtons::menuButton(
        "button/btn_archievement.png", [] { WHelper::getInstance()->startAchievement(); });
    achievements->setPosition(size.width - 310, topY);
    addChild(achievements, 2);

    // Stacked top to bottom, their bottoms at 3.2, 2.2, 1.2 and 0.2 sixths of the usable height,
    // classic and time at the right edge, mission and special at the left.
    struct Mode {
        const char* picture;
        GameMode mode;
        int screen;
        float sixths;
        bool right;
    };
    const Mode modes[] = {
        {"item/btn_classic.png", GameMode::Classic, SCENE_TYPE_GAME, 3.2f, true},
        {"item/btn_mission.png", GameMode::Mission, SCENE_TYPE_SELECT_TARGET, 2.2f, false},
        {"item/btn_time.png", GameMode::Time, SCENE_TYPE_GAME, 1.2f, true},
        {"item/btn_special_mode.png", GameMode::Special, SCENE_TYPE_GAME, 0.2f, false},
    };
    // With a height of 1120 the usable part is 960 and one sixth is 160, which puts the bottoms at
    // 512, 352, 192 and 32.
    const float usable = size.height - kHeaderHeight;
    float delay = 0.9f;
    for (const Mode& mode : modes) {
        // The lambda gets its own copies, since the modes array is gone when init returns and the
        // tap comes later.
        const GameMode type = mode.mode;
        const int screen = mode.screen;
        auto* button =
            ShellButtons::menuButton(mode.picture, [type, screen] { startMode(type, screen); });
        button->setScale(SettingController::getInstance()->getScale());
        // Anchoring at the outer bottom corner keeps the side margin and the bottom the same
        // whatever scale the settings give.
        button->setAnchorPoint(engine::Vec2(mode.right ? 1.0f : 0.0f, 0));
        button->setPosition(mode.right ? size.width - kSideMargin : kSideMargin,
                            usable * mode.sixths / 6);
        addChild(button, 1);
        // Each button comes from the side it rests on. The delays run 0.9, 1.0, 1.1 and 1.2
        // seconds, so the last one settles at about 1.5.
        enter(button, engine::Vec2(mode.right ? size.width : -size.width, 0), delay, false);
        delay += 0.1f;
    }

    auto* promotion = ShellButtons::menuButton("button/item_newgame.png",
                                               [] { host().setVisibleBoxNewGame(true, false); });
    promotion->setPosition(80, topY - 140);
    // Stays transparent until the listener hears that a game is ready; its entrance runs
    // regardless.
    promotion->setOpacity(0);
    addChild(promotion, 2);

    enter(back, engine::Vec2(-size.width, 0), 0.5f, true);
    enter(gift, engine::Vec2(0, size.height), 0.6f, true);
    enter(leaderboard, engine::Vec2(0, size.height), 0.7f, true);
    enter(achievements, engine::Vec2(0, size.height), 0.8f, true);
    enter(promotion, engine::Vec2(-size.width, 0), 1.2f, true);

    // Installed before the request below, so that an answer given during the call is not missed.
    _listenForPromotion(promotion);
    if (WHelper::getInstance()->requestNewGameHook) {
        WHelper::getInstance()->requestNewGameHook();
    }
    return true;
}

void ChooseScene::_listenForPromotion(WButtonSprite* promotion) {
    // The lambda holds a bare pointer to the button, which is why onExit has to clear the
    // listener.
    WHelper::getInstance()->newGameListener = [promotion](bool ready) {
        promotion->runTaggedAction(kPromotionFadeTag,
                                   engine::FadeTo::create(kMoveSeconds, ready ? 255 : 0));
        // The promoted game opens by itself once a run, and never over a box already built.
        if (ready && autoShow() && !host().getDialog(TopLayer::Dialog::NewGame)) {
            // Only a dialog that really opens by itself uses up the flag; a negative answer, or a
            // box built earlier, leaves it pending for a later visit.
            autoShow() = false;
            host().setVisibleBoxNewGame(true, false);
        }
        WHelper::getInstance()->newGameListener = nullptr;
    };
}

void ChooseScene::onExit() {
    // An answer that arrives after the scene is left must not reach its promotion button.
    WHelper::getInstance()->newGameListener = nullptr;
    WScene::onExit();
}

void ChooseScene::onKeyBack() {
    BaseScene::getInstance()->changeScene(SCENE_TYPE_HOME);
}

void ChooseScene::_updateRewardCount() {
    if (_rewardBadge) {
        _rewardBadge->setString(std::to_string(BaseScene::rewardCount()));
    }
}
