/*
 * Shows a promotion dialog whose content arrives after it opens. The panel is built with its text
 * transparent and its picture and play button hidden; becoming visible starts a short delay, then
 * a request for the record, and the answer fills the panel. Since that answer may come late, the
 * request holds only a weak handle to the box.
 */
#include "game/bridge/services/BoxNewGame.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "game/bridge/WHelper.h"
#include "game/bridge/services/DownloadImageController.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WSprite.h"
#include "game/progress/DatabaseController.h"
#include "game/shell/core/ShellButtons.h"

namespace {

constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr float kFontSize = 25;
constexpr float kTextWidth = 500;
// The text stands between the picture and the play button: room for this many lines. A longer
// text from the server ends its last line in "...".
constexpr int kTextLines = 4;
constexpr float kPictureScale = 0.7f;
constexpr float kTextFadeSeconds = 0.3f;
constexpr const char* kPlaySound = "snd_button_click.mp3";

}  // namespace

BoxNewGame* BoxNewGame::create() {
    return engine::makeAutoreleased<BoxNewGame>();
}

// Each call of the returned function builds a new box, so no content or close callback is shared
// between two openings.
std::function<engine::Node*(std::function<void()> close)> BoxNewGame::dialogFactory() {
    return [](std::function<void()> close) -> engine::Node* {
        BoxNewGame* box = create();
        box->setCloseCallback(std::move(close));
        return box;
    };
}

BoxNewGame::~BoxNewGame() {
    // At the process's exit the root scene may let the box go after the controller is gone.
    if (_picture != nullptr && DownloadImageController::hasInstance()) {
        DownloadImageController::getInstance()->earseImage(_picture);
    }
}

bool BoxNewGame::init() {
    engine::Node::init();
    // Holds the box's address without owning the box. The handle goes when the box is destroyed,
    // so a weak copy's lock() then fails and a late answer is dropped instead of reaching a dead
    // object.
    _self = std::make_shared<BoxNewGame*>(this);
    _background = ShellButtons::touchPanel("dialog/dialog_neugame.png");
    addChild(_background);
    const engine::Size size = _background->getContentSize();
    const float w = size.width;
    const float h = size.height;

    WSprite* banner = WSprite::create("dialog/banner_newgame.png");
    banner->setPosition(w * 0.5f, h + 10);
    _background->addChild(banner);

    _picture = WSprite::create(kPlaceholder);
    _picture->setPosition(w * 0.5f, h * 0.5f + 50);
    _picture->setScale(kPictureScale);
    _picture->setVisible(false);
    _background->addChild(_picture);

    _text = WLabel::createWithTTF("", kFont, kFontSize, engine::Size(kTextWidth, 0),
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    _text->setMaxLines(kTextLines);
    // The height needs the label's own line height, so it is set after creation, replacing the 0
    // given there.
    _text->setDimensions(kTextWidth, _text->getLineHeight() * kTextLines);
    // The panel is pale: the dialogs' brown text reads on it, white would not.
    _text->setTextColor(engine::Color4B(211, 106, 10, 255));
    _text->setPosition(w * 0.5f, h * 0.5f - 200);
    _text->setOpacity(0);
    _background->addChild(_text);

    _play = WButtonSprite::create("button/btn_playnow.png", "");
    _play->setEffect(WButtonSprite::kEffectTint, 1.0f);
    _play->setPosition(w * 0.5f, 30);
    _play->setVisible(false);
    _background->addChild(_play);

    _close = ShellButtons::menuButton("button/btn_close.png", [this] {
        if (_closeCallback) {
            // The callback may destroy this box, and _closeCallback with it, while it is still
            // running; the local copy keeps the function and its captures alive until it returns.
            Callback copy = _closeCallback;
            copy();
        }
    });
    _close->setPosition(w - 20, h - 10);
    _background->addChild(_close);
    return true;
}

void BoxNewGame::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    // Runs for showing and hiding alike: hiding within the delay cancels the request, and showing
    // twice restarts the delay instead of asking twice. A request already sent is not withdrawn,
    // so its answer can still fill a hidden box.
    stopActionByTag(kAskTag);
    if (!visible) {
        return;
    }
    std::weak_ptr<BoxNewGame*> self = _self;
    auto* ask = engine::Sequence::create(
        {engine::DelayTime::create(kAskDelay), engine::CallFunc::create([self] {
             DatabaseController::getInstance()->preloadNewGame([self](const StructNewGame& record) {
                 if (auto box = self.lock()) {
                     (*box)->setInformation(record);
                 }
             });
         })});
    ask->setTag(kAskTag);
    runAction(ask);
}

void BoxNewGame::setInformation(const StructNewGame& record) {
    _text->setString(record.content);
    // A fade left from an earlier record would go on changing the opacity set next.
    _text->stopAllActions();
    _text->setOpacity(record.content.empty() ? 0 : 255);
    _text->runAction(engine::FadeTo::create(kTextFadeSeconds, 255));

    _play->setVisible(!record.link.empty());
    // The record is captured by value because the reference is only good during this call, while
    // the button may be pressed much later. A click is reported only when the link was accepted;
    // the sound plays either way.
    _play->setOnTouchFunc([record] {
        // A link from the network opens only when it is a web or store link.
        if (WHelper::getInstance()->openLink(record.link)) {
            WHelper::getInstance()->sendAction("adver_click", record.link);
        }
        WAudioControl::getInstance()->playEffectSound(kPlaySound, false, nullptr);
    });

    // A record without a name gets no picture, so no download is asked for; its text and link are
    // already in place by now.
    if (record.name.empty()) {
        _picture->clearTexture();
        return;
    }
    DownloadImageController::getInstance()->downloadImage(_picture, kPictureAsked, record.image);
    _picture->setVisible(true);
}
