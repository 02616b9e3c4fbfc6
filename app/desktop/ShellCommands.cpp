#include "app/desktop/ShellCommands.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "game/libs/WButtonSprite.h"
#include "game/play/GameScene.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ButtonFinder.h"
#include "game/shell/core/TopLayer.h"

namespace tessaro::desktop::ShellCommands {
namespace {

using Status = ScriptRunner::Status;
using P = ScriptParam;

// Taps that land before this many frames of the command may still be on their way (a button
// acts on the frame after its release).
constexpr int kSettleFrames = 2;

engine::EventDispatcher& dispatcher() {
    return *engine::Director::getInstance()->getEventDispatcher();
}

// Input is off while the root scene covers a change, and the dim swallows every touch while it
// fades (a closed dialog's dim takes 0.3 s to clear).
bool screenSteady() {
    if (!dispatcher().isEnabled()) {
        return false;
    }
    if (BaseScene::hasInstance() && BaseScene::getInstance()->isChanging()) {
        return false;
    }
    return !TopLayer::hasInstance() ||
           TopLayer::getInstance()->getLayerColor()->getNumberOfRunningActions() == 0;
}

int sceneOnShow() {
    return BaseScene::hasInstance() ? BaseScene::getInstance()->getCurrentType() : -1;
}

// The game screen's own dialogs: the quest intro of a mission and the result of every game.
constexpr const char* kQuestDialog = "quest";
constexpr const char* kResultDialog = "result";

std::string dialogOnShow() {
    if (TopLayer::hasInstance()) {
        if (auto dialog = TopLayer::getInstance()->shownDialog()) {
            return TopLayer::nameOf(*dialog);
        }
    }
    if (sceneOnShow() == SCENE_TYPE_GAME) {
        const auto* game =
            static_cast<const GameScene*>(BaseScene::getInstance()->getCurrentScreen());
        if (game->getQuestDialog()) {
            return kQuestDialog;
        }
        if (game->getBoxResult()) {
            return kResultDialog;
        }
    }
    return "none";
}

std::vector<std::string> dialogWords() {
    std::vector<std::string> words = {"none", kQuestDialog, kResultDialog};
    for (int i = 0; i < TopLayer::kDialogCount; ++i) {
        words.emplace_back(TopLayer::nameOf(static_cast<TopLayer::Dialog>(i)));
    }
    return words;
}

// A press in progress: where the chosen buttons stood on the last frame, and whether the
// finger is down.
struct Press {
    std::vector<engine::Vec2> lastCentres;
    engine::Vec2 at;
    bool down = false;
};

Status press(Press& state, ScriptRunner::Step& step) {
    if (step.frame == 0) {
        state = Press{};
    }
    if (state.down) {
        dispatcher().dispatchTouchAtDesignPoint(engine::EventTouch::Code::Ended, 0, state.at);
        return Status::Done;
    }
    const std::string& picture = step.word(0);
    const int nth = step.count(1, 0);
    std::vector<WButtonSprite*> buttons;
    std::vector<engine::Vec2> centres;
    if (screenSteady()) {
        buttons = ButtonFinder::pressable(picture);
        for (WButtonSprite* button : buttons) {
            centres.push_back(ButtonFinder::centreOf(button));
        }
    }
    // Entrances slide buttons in: wait until they stand still for a frame.
    const bool still = !buttons.empty() && centres == state.lastCentres;
    state.lastCentres = centres;
    const bool enough = still && (nth == 0 ? true : static_cast<int>(buttons.size()) >= nth);
    if (!enough) {
        if (step.elapsed < kPressPatience) {
            return Status::Running;
        }
        step.error = buttons.empty()
                         ? "no visible, touchable button shows " + picture
                         : "only " + std::to_string(buttons.size()) + " buttons show " + picture;
        return Status::Failed;
    }
    if (nth == 0 && buttons.size() > 1) {
        step.error = std::to_string(buttons.size()) + " buttons show " + picture +
                     "; say which (1 to " + std::to_string(buttons.size()) + ")";
        return Status::Failed;
    }
    if (nth == 0 && buttons.size() == 1) {
        state.at = centres[0];
    } else {
        state.at = centres[static_cast<std::size_t>(nth - 1)];
    }
    dispatcher().dispatchTouchAtDesignPoint(engine::EventTouch::Code::Began, 0, state.at);
    state.down = true;
    return Status::Running;
}

// Passes once the screen is steady and the check holds; fails when it still does not after
// the patience, naming what is on show instead.
Status expectSettled(ScriptRunner::Step& step, bool holds, const std::string& instead) {
    if (step.frame >= kSettleFrames && screenSteady() && holds) {
        return Status::Done;
    }
    if (step.elapsed < kExpectPatience) {
        return Status::Running;
    }
    step.error = "on show: " + instead;
    return Status::Failed;
}

}  // namespace

std::string stateLine() {
    std::string line = "{\"scene\":" + std::to_string(sceneOnShow());
    if (sceneOnShow() == SCENE_TYPE_GAME) {
        const auto* game =
            static_cast<const GameScene*>(BaseScene::getInstance()->getCurrentScreen());
        line += "," + game->getState().jsonFields();
    }
    line += ",\"dialog\":\"" + dialogOnShow() + "\"}";
    return line;
}

void addTo(ScriptRunner& runner) {
    auto pressing = std::make_shared<Press>();
    runner.addCommand("press", {P::word("picture"), P::count("nth").optional()},
                      [pressing](ScriptRunner::Step& step) { return press(*pressing, step); });
    runner.addCommand("expect-scene", {P::count("scene")}, [](ScriptRunner::Step& step) {
        const int shown = sceneOnShow();
        return expectSettled(step, shown == step.count(0), "scene " + std::to_string(shown));
    });
    runner.addCommand("expect-dialog", {P::oneOf("dialog", dialogWords())},
                      [](ScriptRunner::Step& step) {
                          const std::string shown = dialogOnShow();
                          return expectSettled(step, shown == step.word(0), "dialog " + shown);
                      });
    runner.addCommand("key", {P::oneOf("key", {"back"})}, [](ScriptRunner::Step&) {
        dispatcher().dispatchKeyEvent(engine::KeyCode::Back, true);
        dispatcher().dispatchKeyEvent(engine::KeyCode::Back, false);
        return Status::Done;
    });
    runner.addCommand("state", {}, [](ScriptRunner::Step&) {
        std::printf("%s\n", stateLine().c_str());
        std::fflush(stdout);
        return Status::Done;
    });
}

}  // namespace tessaro::desktop::ShellCommands
