/*
 * Answers which buttons a finger could press by walking the live node tree on each call; no list
 * is kept between calls. The outer functions choose a root (dialog, current screen or whole
 * scene), find gathers and orders the matching buttons under it, and a last pass drops those whose
 * centre is off the design area. Ordering and that last pass both use centreOf, so they compare
 * world points however deeply a button is nested. The returned pointers are plain ones and hold no
 * share in the buttons.
 */
#include "game/shell/core/ButtonFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WSupport.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/TopLayer.h"

namespace ButtonFinder {
namespace {

// Buttons of one row may stand a few points apart (a bounce, a rounding).
constexpr float kRowTolerance = 4;
// The test is "greater than", so 254 and 255 pass while a button still fading in at 253 does not.
constexpr std::uint8_t kFadedOpacity = 253;

bool isPressable(const WButtonSprite& button, const std::string& picture) {
    return (picture.empty() || button.getNormalFrameName() == picture) &&
           button.isVisibleInScene() && button.isTouchEnabled() && button.isRegisteredTouch() &&
           button.getOpacity() > kFadedOpacity;
}

}  // namespace

engine::Vec2 centreOf(const WButtonSprite* button) {
    const engine::Size size = button->getContentSize();
    return button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

std::vector<WButtonSprite*> find(engine::Node* root, const std::string& picture) {
    std::vector<WButtonSprite*> found;
    if (!root) {
        return found;
    }
    for (engine::Node* node : WSupport::getAllChildren(root)) {
        auto* button = dynamic_cast<WButtonSprite*>(node);
        if (button && isPressable(*button, picture)) {
            found.push_back(button);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](WButtonSprite* a, WButtonSprite* b) {
        const engine::Vec2 pa = centreOf(a), pb = centreOf(b);
        if (std::fabs(pa.y - pb.y) > kRowTolerance) {
            return pa.y > pb.y;
        }
        return pa.x < pb.x;
    });
    return found;
}

namespace {

std::vector<WButtonSprite*> inReach(const std::string& picture) {
    // Without a root scene there is no screen to ask for, so the whole running scene is searched;
    // a null scene gives an empty list in find.
    if (!BaseScene::hasInstance()) {
        return find(engine::Director::getInstance()->getRunningScene(), picture);
    }
    TopLayer* host = TopLayer::getInstance();
    // The dialog's node cannot be null here, since a dialog counts as shown only while its slot
    // holds one.
    if (auto dialog = host->shownDialog()) {
        return find(host->getDialog(*dialog), picture);
    }
    return find(BaseScene::getInstance()->getCurrentScreen(), picture);
}

}  // namespace

std::vector<WButtonSprite*> pressable(const std::string& picture) {
    std::vector<WButtonSprite*> buttons = inReach(picture);
    // Other pages of a page view, and buttons still sliding in from afar, are out of reach.
    std::erase_if(buttons, [](const WButtonSprite* button) { return !isOnScreen(button); });
    return buttons;
}

std::vector<WButtonSprite*> pressable() {
    // An empty picture matches every button.
    return pressable(std::string());
}

// The edges count as inside: a centre at x = 0 is on screen, one at x = -1 is not.
bool isOnScreen(const WButtonSprite* button) {
    const engine::Vec2 centre = centreOf(button);
    const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
    return centre.x >= 0 && centre.y >= 0 && centre.x <= design.width && centre.y <= design.height;
}

}  // namespace ButtonFinder
