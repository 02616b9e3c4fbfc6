#include "game/shell/core/ShellButtons.h"

#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"

namespace ShellButtons {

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
    return quietButton(picture, [onTap = std::move(onTap)] {
        playButtonSound();
        if (onTap) {
            onTap();
        }
    });
}

WSprite* touchPanel(const std::string& picture) {
    WSprite* panel = WSprite::create(picture);
    panel->registerTouch();
    panel->enableSwallow(true);
    return panel;
}

bool isTallScreen() {
    const engine::Size design = WDesign::getDesignSize();
    return design.width > 0 && design.height / design.width > 2.06f;
}

}  // namespace ShellButtons
