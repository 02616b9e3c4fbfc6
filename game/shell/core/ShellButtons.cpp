/*
 * Supplies the shared building blocks of the shell's screens and dialogs: sounding and silent
 * buttons, touch-taking panels, the header row and the dialog frame. The functions hold no state
 * and build on one another, so a change to quietButton() also reaches menuButton() and the back
 * button. Those taking a screen or dialog add the new nodes to it and return a pointer for further
 * setup.
 */
#include "game/shell/core/ShellButtons.h"

#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/libs/WSprite.h"
#include "game/shell/core/BaseScene.h"

namespace ShellButtons {
namespace {

constexpr float kTitleAbove = 40;

}  // namespace

void playButtonSound() {
    WAudioControl::getInstance()->playEffectSound(kButtonSound, false, nullptr);
}

WButtonSprite* quietButton(const std::string& picture, std::function<void()> onTap) {
    auto* button = WButtonSprite::create(picture, "");
    button->setEffect(WButtonSprite::kEffectTint, 1.0f);
    button->setOnTouchFunc(std::move(onTap));
    return button;
}

WButtonSprite* menuButton(const std::string& picture, std::function<void()> onTap) {
    // The callback is moved into the wrapper, which lives as long as the button keeps its handler;
    // the sound starts before the callback, which may change the screen.
    return quietButton(picture, [onTap = std::move(onTap)] {
        playButtonSound();
        if (onTap) {
            onTap();
        }
    });
}

WSprite* touchPanel(const std::string& picture) {
    WSprite* panel = WSprite::create(picture);
    // Registering makes the panel receive touches, and swallowing keeps them from what lies below;
    // the panel needs both to shield it.
    panel->registerTouch();
    panel->enableSwallow(true);
    return panel;
}

WSprite* addCentredBackground(WScene* screen, const std::string& picture) {
    const engine::Size size = screen->getSize();
    WSprite* background = WSprite::create(picture);
    background->setPosition(size.width / 2, size.height / 2);
    screen->addChild(background);
    return background;
}

float headerY(const engine::Size& screen) {
    // A design of 720 by 1280 gives 1280 - 70 - 64 = 1146; one of 720 by 1560 is tall and gives
    // 1560 - 70 - 137.5 = 1352.5. The tall test reads the design size, not the argument.
    return screen.height - 70 - (isTallScreen() ? screen.height / 16 + 40 : screen.height / 20);
}

WButtonSprite* addBackButton(WScene* screen, SceneType to) {
    auto* back =
        menuButton("button/btn_back.png", [to] { BaseScene::getInstance()->changeScene(to); });
    back->setPosition(70, headerY(screen->getSize()));
    screen->addChild(back, 2);
    return back;
}

WSprite* addDialogPanel(engine::Node* dialog, const std::string& panelPicture,
                        const std::string& titlePicture, WSprite** titleOut) {
    WSprite* panel = touchPanel(panelPicture);
    dialog->addChild(panel, 0);
    WSprite* title = WSprite::create(titlePicture);
    // Measured from the dialog's origin, where the panel is centred: a panel 600 high puts the
    // title at 300 + 40 = 340.
    title->setPosition(0, panel->getContentSize().height / 2 + kTitleAbove);
    // The negative order draws the title behind the panel, which has order 0, so their overlap
    // shows the panel.
    dialog->addChild(title, -1);
    if (titleOut) {
        *titleOut = title;
    }
    return panel;
}

bool isTallScreen() {
    const engine::Size design = WDesign::getDesignSize();
    // The width test keeps an unset design size from dividing by zero. 720 by 1480 is about 2.056
    // and not tall; 720 by 1500 is about 2.083 and tall.
    return design.width > 0 && design.height / design.width > 2.06f;
}

}  // namespace ShellButtons
