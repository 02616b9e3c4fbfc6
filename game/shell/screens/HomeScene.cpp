/*
 * Lays out the hub screen, animates its parts in, and turns taps and back keys into dialogs,
 * screen changes or quitting. init hangs the scenery and buttons on the background and sets the
 * promotion listener before it asks for a promotion. startEffect runs on the finished layout and
 * finds the moving parts by name in _named. Neither the fold-out group nor the quit prompt has a
 * flag of its own: the first keeps its state in the plus icon's tag, the second in the notice's
 * visibility.
 */
#include "game/shell/screens/HomeScene.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Skeleton.h"
#include "game/bridge/BridgeTypes.h"
#include "game/bridge/WHelper.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WSprite.h"
#include "game/progress/SettingController.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ShellButtons.h"
#include "game/shell/core/TopLayer.h"

namespace {

constexpr float kEntranceSeconds = 0.3f;
constexpr float kPromotionFadeSeconds = 0.3f;
constexpr float kBadgeScale = 0.35f;
constexpr int kPromotionFadeTag = 31;
constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr int kQuitNoticeTag = 32;
constexpr int kQuitNoticeZ = 100;
constexpr float kQuitFadeSeconds = 0.3f;
constexpr float kQuitBandPadding = 24;

// Where each fold-out button goes when the group opens.
const std::array<engine::Vec2, 4> kFoldOut = {
    engine::Vec2(0, HomeScene::kFoldStep), engine::Vec2(0, 2 * HomeScene::kFoldStep),
    engine::Vec2(HomeScene::kFoldStep, 0), engine::Vec2(2 * HomeScene::kFoldStep, 0)};

// Fetched afresh at each call, so no button callback holds on to a host that destroyInstance has
// since removed.
TopLayer& host() {
    return *TopLayer::getInstance();
}

}  // namespace

HomeScene* HomeScene::scene() {
    return engine::makeAutoreleased<HomeScene>();
}

bool HomeScene::init() {
    WScene::init();
    WHelper::getInstance()->actionType(ACTION_TYPE_HOME);
    const engine::Size size = getSize();
    WSprite* background = WSprite::create("bg/bg_home.png");
    background->setAnchorPoint(engine::Vec2(0.5f, 0));
    background->setPosition(size.width / 2, 0);
    addChild(background);
    // The background may be wider than the screen: lay out in screen units from its left edge.
    const float left = (background->getContentSize().width - size.width) / 2;

    auto* stick = engine::Skeleton::create("ani/stick.json", "ani/stick.atlas");
    stick->setPosition(left + size.width / 2 - 200, 330);
    stick->setAnimation(1, "animation", true);
    stick->setTimeScale(0.75f);
    // Its breathing is slow (no part moves much more than a pixel in a 30th of a second), so 30
    // poses a second look the same (the pieces' idle animations run at 20 frames a second), and
    // a screen the player may leave on for long draws half as many frames.
    stick->setPoseRate(30);
    background->addChild(stick);

    WSprite* lab = WSprite::create("bg/bg_lab.png");
    lab->setAnchorPoint(engine::Vec2(0, 0));
    lab->setPosition(0, 0);
    background->addChild(lab);

    WSprite* logo = WSprite::create("text/title2.png");
    logo->setPosition(background->getContentSize().width / 2, size.height * 3 / 4);
    logo->setScale(1.3f);
    background->addChild(logo);
    // The key must match the entry in startEffect's table; a name missing on either side raises no
    // error, the part just stands still during the entrance.
    _named["sprLogo"] = logo;

    // Comes first: the reward count needs the badge label made here, and the promotion answer
    // looks up btnNewGame.
    _buildButtons(background);
    _updateRewardCount();
    _listenForPromotion();
    // Called last, so that an answer given from inside the hook already finds the listener and the
    // button. With no hook installed, nothing is asked.
    if (WHelper::getInstance()->requestNewGameHook) {
        WHelper::getInstance()->requestNewGameHook();
    }
    return true;
}

void HomeScene::_buildButtons(WSprite* background) {
    const engine::Size size = getSize();
    // Half of what the background has beyond the screen's width; adding it turns a screen x into a
    // background x. With a background 1000 wide and a screen 720 wide it is 140, so the more
    // button at 140 + 70 = 210 shows 70 from the screen's left edge.
    const float left = (background->getContentSize().width - size.width) / 2;
    const bool tall = ShellButtons::isTallScreen();
    const float rowY = tall ? 140 : 70;

    auto* more = ShellButtons::quietButton("button/btn_default.png", [this] { toggleFold(); });
    more->setPosition(left + 70, rowY);
    background->addChild(more, 8);
    _plusIcon = WSprite::create("dialog/img_plus.png");
    _plusIcon->setPosition(more->getContentSize().width / 2, more->getContentSize().height / 2);
    _plusIcon->setTag(kFolded);
    more->addChild(_plusIcon);
    _named["btnMore"] = more;

    auto* setting = ShellButtons::menuButton("button/btn_setting.png",
                                             [] { host().setVisibleBoxSetting(true, false); });
    setting->setPosition(left + size.width - 70, rowY);
    background->addChild(setting);
    _named["btnSetting"] = setting;

    auto* gift = ShellButtons::menuButton("button/btn_gift.png",
                                          [] { host().setVisibleBoxAchievement(true, false); });
    gift->setPosition(setting->getPosition() - engine::Vec2(130, 0));
    background->addChild(gift);
    _named["btnGift"] = gift;
    WSprite* badge = WSprite::create("dialog/item_noti.png");
    const engine::Size giftSize = gift->getContentSize();
    badge->setPosition(giftSize.width - 10, giftSize.height / 2 + 25);
    gift->addChild(badge);
    // The "0" only holds the place until init calls _updateRewardCount.
    _rewardBadge = engine::Label::createWithBMFont("number/font_1.fnt", "0");
    _rewardBadge->setScale(kBadgeScale);
    _rewardBadge->setPosition(badge->getContentSize().width / 2,
                              badge->getContentSize().height / 2);
    badge->addChild(_rewardBadge);

    // The order is tied to kFoldOut by index: achievements go up one step (110) and the
    // leaderboard two (220), credits go right one step and help two. Reordering one array without
    // the other swaps their places.
    _fold = {
        ShellButtons::menuButton("button/btn_archievement.png",
                                 [] { WHelper::getInstance()->startAchievement(); }),
        ShellButtons::menuButton("button/btn_leaderboard.png",
                                 [] { WHelper::getInstance()->showLeaderboard(0); }),
        ShellButtons::menuButton("button/btn_credit.png",
                                 [] { host().setVisibleBoxCredit(true, false); }),
        ShellButtons::menuButton("button/btn_help.png",
                                 [] { host().setVisibleBoxHelp(true, false); }),
    };
    // The group starts folded: stacked on the more button, transparent and deaf to touches, since
    // an unseen button could otherwise still take a tap meant for the one above it. toggleFold
    // moves by offsets, so this shared starting place is also where folding brings them back.
    for (std::size_t i = 0; i < _fold.size(); ++i) {
        _fold[i]->setPosition(more->getPosition());
        _fold[i]->setOpacity(0);
        _fold[i]->enableTouch(false);
        // Z orders 7 down to 4 keep the whole group beneath the more button at 8.
        background->addChild(_fold[i], 7 - static_cast<int>(i));
    }

    auto* play = ShellButtons::menuButton(
        "button/btn_play.png", [] { BaseScene::getInstance()->changeScene(SCENE_TYPE_CHOOSE); });
    play->setPosition(left + size.width - 180, tall ? 580 : 510);
    background->addChild(play);
    _named["btnPlay"] = play;

    auto* newGame = ShellButtons::menuButton("button/item_newgame.png",
                                             [] { host().setVisibleBoxNewGame(true, false); });
    // The distance from the top grows on tall screens: a tall one 1600 high gives 1600 - 70 - 70 -
    // 100 = 1360, while one 1280 high that is not tall gives 1280 - 70 - 64 = 1146.
    const float newGameY =
        size.height - 70 - (tall ? 70 : 0) - (tall ? size.height / 16 : size.height / 20);
    newGame->setPosition(left + 80, newGameY);
    newGame->setOpacity(0);
    background->addChild(newGame);
    _named["btnNewGame"] = newGame;
}

void HomeScene::_listenForPromotion() {
    // One answer per entry: the listener takes itself off the bridge once it has run.
    WHelper::getInstance()->newGameListener = [this](bool ready) {
        engine::Node* button = getNamed("btnNewGame");
        if (button) {
            // Tagged, so that the fade never cuts the entrance's slide short.
            button->runTaggedAction(kPromotionFadeTag,
                                    engine::FadeTo::create(kPromotionFadeSeconds, ready ? 255 : 0));
        }
        // Must stay the last statement: clearing the member can destroy this very lambda, and the
        // captured pointer with it.
        WHelper::getInstance()->newGameListener = nullptr;
    };
}

void HomeScene::onExit() {
    // An answer that arrives after the screen has gone finds no listener.
    WHelper::getInstance()->newGameListener = nullptr;
    WScene::onExit();
}

// The notice's visibility is the clock. After a first press at 0 s, a second at 1.8 s still quits
// although the words are already fading; one at 2.5 s finds the notice hidden and asks again.
void HomeScene::onKeyBack() {
    // A stray back key must not close the game: the first asks for a second within a moment.
    if (_quitNotice && _quitNotice->isVisible()) {
        BaseScene::getInstance()->quitFromBack();
        return;
    }
    _askForASecondBack();
}

void HomeScene::_askForASecondBack() {
    // Built on the first request and kept as a child; later requests only show it again.
    if (!_quitNotice) {
        _quitNotice =
            WLabel::createWithTTF("Press back again to quit", kFont, 34, engine::Size(),
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        _quitNotice->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        _quitNotice->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2));
        _quitNotice->setPosition(getSize().width / 2, getSize().height / 4);
        // A dark band behind the words keeps them readable over the shelf and the character.
        const engine::Size words = _quitNotice->getContentSize();
        auto* band = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150),
                                                words.width + 2 * kQuitBandPadding,
                                                words.height + kQuitBandPadding);
        // Child coordinates start at the label's lower left corner, so the shift centres the band:
        // words of 400 by 40 get a band of 448 by 64, reaching 24 past each side and 12 above and
        // below.
        band->setPosition(-kQuitBandPadding, -kQuitBandPadding / 2);
        _quitNotice->addChild(band, -1);
        // Lets the band fade together with the words; without it the band would stay dark until
        // Hide removes both.
        _quitNotice->setCascadeOpacityEnabled(true);
        addChild(_quitNotice, kQuitNoticeZ);
    }
    // Both resets are needed on reuse, because the previous run ended with the notice faded to 0
    // and hidden.
    _quitNotice->setVisible(true);
    _quitNotice->setOpacity(255);
    // Seen whole for most of the window, faded by its end; hidden, it no longer quits.
    _quitNotice->runTaggedAction(
        kQuitNoticeTag, engine::Sequence::create(
                            {engine::DelayTime::create(kQuitWindowSeconds - kQuitFadeSeconds),
                             engine::FadeOut::create(kQuitFadeSeconds), engine::Hide::create()}));
}

// Gives nullptr for an unknown name, which callers must check. The pointers are not owned and last
// only as long as the background keeps its children.
engine::Node* HomeScene::getNamed(const std::string& name) const {
    auto found = _named.find(name);
    return found == _named.end() ? nullptr : found->second;
}

void HomeScene::_updateRewardCount() {
    if (_rewardBadge) {
        _rewardBadge->setString(std::to_string(BaseScene::rewardCount()));
    }
}

// Needs the plus icon, so it may be called only after init. During a turn it already reports the
// state being moved to, because toggleFold sets the tag first.
bool HomeScene::isFolded() const {
    return _plusIcon->getTag() == kFolded;
}

void HomeScene::toggleFold() {
    // The moves are relative, so a turn must finish before the next starts: a button stopped at 60
    // of its 110 and then moved by -110 would end 50 short of its starting place, and stay off
    // from then on.
    if (_plusIcon->getNumberOfRunningActions() > 0) {
        return;
    }
    ShellButtons::playButtonSound();
    const bool opening = isFolded();
    _plusIcon->setTag(opening ? kUnfolded : kFolded);
    // A full turn leaves the icon looking as it did, so the tag alone tells the two states apart.
    _plusIcon->runAction(engine::RotateBy::create(kFoldSeconds, opening ? 360.0f : -360.0f));
    for (std::size_t i = 0; i < _fold.size(); ++i) {
        WButtonSprite* button = _fold[i];
        button->stopAllActions();
        if (opening) {
            // Touch comes on only once the button has arrived, while the fade below runs beside
            // the move.
            button->runAction(engine::Sequence::create({
                engine::MoveBy::create(kFoldSeconds, kFoldOut[i]),
                engine::CallFunc::create([button] { button->enableTouch(true); }),
            }));
            button->runAction(engine::FadeTo::create(kFoldSeconds, 255));
        } else {
            // Turned off at once rather than after the move, so a button on its way back takes no
            // new tap.
            button->enableTouch(false);
            button->runAction(engine::MoveBy::create(kFoldSeconds, -kFoldOut[i]));
            button->runAction(engine::FadeTo::create(kFoldSeconds, 0));
        }
    }
}

// Expects every part to be at rest in its final place, since that place is read here as the
// target. A second call during the slides would take the shifted positions for the real ones.
void HomeScene::startEffect(float delay) {
    const engine::Size size = getSize();
    struct Entrance {
        const char* name;
        engine::Vec2 from;
        float after;
    };
    const Entrance entrances[] = {
        {"sprLogo", engine::Vec2(0, size.height), 0},
        {"btnMore", engine::Vec2(-size.width, 0), 0.1f},
        {"btnSetting", engine::Vec2(size.width, 0), 0.2f},
        {"btnGift", engine::Vec2(size.width, 0), 0.4f},
        {"btnPlay", engine::Vec2(size.width, 0), 0.5f},
        {"btnNewGame", engine::Vec2(-size.width, 0), 0.6f},
    };
    const bool reduced = SettingController::getInstance()->comfort().reducedMotion();
    for (const Entrance& entrance : entrances) {
        engine::Node* node = getNamed(entrance.name);
        if (!node) {
            continue;
        }
        if (reduced) {
            // Reduced motion: each part fades in where it stands, at its own moment.
            node->setCascadeOpacityEnabled(true);
            // Hides the part through its wait; otherwise it would stand in full view until its
            // fade began.
            node->setOpacity(0);
            node->runAction(engine::Sequence::create({
                engine::DelayTime::create(delay + entrance.after),
                engine::FadeIn::create(kEntranceSeconds),
            }));
            continue;
        }
        const engine::Vec2 place = node->getPosition();
        // Moved off before the wait begins, by a full screen width or height. On a screen 720 wide
        // with a delay of 0.2, play starts 720 to the right, waits 0.2 + 0.5 = 0.7 s and lands at
        // 1.0 s, running slightly past its place before settling.
        node->setPosition(place + entrance.from);
        node->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay + entrance.after),
            engine::EaseBackOut::create(engine::MoveTo::create(kEntranceSeconds, place)),
        }));
    }
}
