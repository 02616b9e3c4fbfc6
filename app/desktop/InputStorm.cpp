/*
 * Plays random input into the running game and watches how it copes. Each step() first runs
 * _watch(), which times the frame, notes screens and dialogs and raises faults; it then carries
 * the current gesture on or, now and then, starts a new one. One gesture is under way at a time,
 * held in _gesture with its times and points. Gestures and input limits run on the script step's
 * elapsed time, frame lengths on the steady clock.
 */
#include "app/desktop/InputStorm.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/desktop/ShownGame.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/board/JewelGame.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/GameScene.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ButtonFinder.h"
#include "game/shell/core/TopLayer.h"

namespace tessaro::desktop {
namespace {

using Status = ScriptRunner::Status;

// The storm's finger, apart from the mouse's.
constexpr int kTouchId = 7;

engine::EventDispatcher& dispatcher() {
    return *engine::Director::getInstance()->getEventDispatcher();
}

void touch(engine::EventTouch::Code code, const engine::Vec2& at) {
    dispatcher().dispatchTouchAtDesignPoint(code, kTouchId, at);
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool changing() {
    return BaseScene::hasInstance() && BaseScene::getInstance()->isChanging();
}

std::optional<TopLayer::Dialog> dialogOnShow() {
    return TopLayer::hasInstance() ? TopLayer::getInstance()->shownDialog() : std::nullopt;
}

// Every button a finger could press now: in the dialog on show, else on the screen.
std::vector<WButtonSprite*> buttonsInReach() {
    std::vector<WButtonSprite*> buttons;
    if (!BaseScene::hasInstance()) {
        return buttons;
    }
    // An open dialog replaces the screen as the root of the search, so buttons outside it are not
    // offered.
    engine::Node* root = BaseScene::getInstance()->getCurrentScreen();
    if (auto dialog = dialogOnShow()) {
        root = TopLayer::getInstance()->getDialog(*dialog);
    }
    if (!root) {
        return buttons;
    }
    for (engine::Node* node : WSupport::getAllChildren(root)) {
        auto* button = dynamic_cast<WButtonSprite*>(node);
        if (button && button->isVisibleInScene() && button->isTouchEnabled() &&
            button->isRegisteredTouch() && ButtonFinder::isOnScreen(button)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

}  // namespace

void InputStorm::addTo(ScriptRunner& runner, Hooks hooks) {
    // The command's closure shares ownership, so the storm lives as long as the command does.
    // Every "storm" line of a script uses this one object, which is why step() restarts it at
    // frame 0.
    auto storm = std::make_shared<InputStorm>(std::move(hooks));
    runner.addCommand("storm",
                      {ScriptParam::number("seconds"), ScriptParam::count("seed").optional()},
                      [storm](ScriptRunner::Step& step) { return storm->step(step); });
}

void InputStorm::_restart(unsigned seed) {
    // The assignment below replaces every field, _hooks included, so the hooks are copied out
    // first. Seeding has to follow it, or the fresh generator would overwrite the seeded one.
    const Hooks hooks = _hooks;
    *this = InputStorm(hooks);
    _random.seed(seed);
}

// Names the scene and dialog last noted. For a slow frame these are still the ones it began with,
// because _watch() updates them after its frame check.
void InputStorm::_fault(const std::string& what, float now) {
    ++_faults;
    std::printf("storm fault at %.1f s: %s (scene %d, dialog %s)\n", static_cast<double>(now),
                what.c_str(), _lastScene, _lastDialog.c_str());
    std::fflush(stdout);
}

void InputStorm::_watch(float now) {
    const double tick = steadySeconds();
    const int scene = BaseScene::hasInstance() ? BaseScene::getInstance()->getCurrentType() : -1;
    const auto dialog = dialogOnShow();
    const std::string dialogName = dialog ? TopLayer::nameOf(*dialog) : "none";
    // The first call after a restart has no earlier tick, so it measures nothing.
    if (_lastTick >= 0) {
        const double frame = tick - _lastTick;
        _worstFrame = std::max(_worstFrame, frame);
        if (frame > kSlowFrameSeconds) {
            // Where the frame began and, when it changed the screen or the dialog, where it
            // ended: the swap's frame is the one that built the new screen.
            std::string what =
                "a frame took " + std::to_string(static_cast<int>(frame * 1000)) + " ms";
            if (scene != _lastScene || dialogName != _lastDialog) {
                what +=
                    ", turning to scene " + std::to_string(scene) + " with dialog " + dialogName;
            }
            _fault(what, now);
        }
    }
    _lastTick = tick;

    // _lastScene starts at -2 while -1 stands for no scene, so the first call after a restart
    // counts as a change.
    if (scene != _lastScene) {
        _lastScene = scene;
        _scenes.insert(scene);
        ++_changes;
    }
    _lastDialog = dialogName;
    if (dialog) {
        _dialogs.insert(dialogName);
    }
    // The whole game's input off, with no change covering the screen and the game in front.
    const bool inputOff =
        !dispatcher().isEnabled() && !changing() && _gesture != Gesture::Background;
    // Holds the time the input was first seen off, or -1 while nothing is wrong. Off from 12.0 s,
    // the fault comes on the first step past 22.0 s; the reset to -1 then starts a new count, so a
    // lasting block is reported again about every ten seconds.
    _inputOffSince = inputOff ? (_inputOffSince < 0 ? now : _inputOffSince) : -1;
    if (_inputOffSince >= 0 && now - _inputOffSince > kInputOffLimit) {
        _fault("input stayed off for 10 s", now);
        _inputOffSince = -1;
    }
    // A board with its input off and nothing running on it will never take a touch again.
    GameScene* game = shownGame();
    JewelGame* board = game ? game->getBoard() : nullptr;
    const bool stuck = board && !board->getCanTouch() && !game->getEndGame() && !dialogOnShow() &&
                       board->getNumberOfRunningActions() == 0 && _gesture != Gesture::Background;
    _boardStuckSince = stuck ? (_boardStuckSince < 0 ? now : _boardStuckSince) : -1;
    if (_boardStuckSince >= 0 && now - _boardStuckSince > kInputOffLimit) {
        _fault("the board's input stayed off for 10 s with no move running", now);
        _boardStuckSince = -1;
    }
    // A move is the board turning its input off after standing ready.
    const bool free = board && board->getCanTouch();
    // The board must still be there: leaving the game while the board stood ready is not a move.
    if (board && _boardWasFree && !free) {
        ++_moves;
    }
    _boardWasFree = free;
}

// Called with no gesture running. It may return with _gesture still None, after a back key or a
// draw that chose nothing, and a later step then draws again.
void InputStorm::_startGesture(float now) {
    const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
    _gestureStarted = now;
    GameScene* game = shownGame();
    // In a game the storm mostly plays, so that games last and cascades run their course;
    // now and then it still taps, drags or leaves.
    if (game && !takesMoves(*game) && game->getBoard() && !game->getBoard()->getCanTouch() &&
        _chance(0.97)) {
        // While the board is busy, 97 draws in 100 end here; the others go on to the general
        // choice below.
        return;
    }
    if (game && takesMoves(*game) && _chance(0.97)) {
        // A real move, found by the board's own search.
        const std::vector<JewelSwap> swaps = game->getBoard()->findSwaps();
        // With no swap to make, control falls through to the general choice below. The
        // distribution includes its upper bound, hence size() - 1, which needs at least one entry.
        if (!swaps.empty()) {
            const JewelSwap& swap =
                swaps[std::uniform_int_distribution<std::size_t>(0, swaps.size() - 1)(_random)];
            const JewelGame& board = *game->getBoard();
            _from = cellPoint(board, swap.from);
            _to = cellPoint(board, swap.to);
            _gesture = Gesture::Drag;
            _gestureEnds = now + 0.1f;
            touch(engine::EventTouch::Code::Began, _from);
            ++_drags;
            return;
        }
    }
    // The shares are 45% taps, 30% drags, 18% back key and 7% for the background, which must also
    // pass a 0.3 chance: 0.07 * 0.3 is about 2% of the draws that get this far.
    const double pick = std::uniform_real_distribution<double>(0, 1)(_random);
    if (pick < 0.45) {
        const std::vector<WButtonSprite*> buttons = buttonsInReach();
        _from = buttons.empty()
                    ? engine::Vec2(_uniform(0, design.width), _uniform(0, design.height))
                    : ButtonFinder::centreOf(buttons[std::uniform_int_distribution<std::size_t>(
                          0, buttons.size() - 1)(_random)]);
        _gesture = Gesture::Tap;
        _gestureEnds = now + _uniform(0.02f, 0.15f);
        touch(engine::EventTouch::Code::Began, _from);
        ++_taps;
    } else if (pick < 0.75) {
        _from = engine::Vec2(_uniform(0, design.width), _uniform(0, design.height));
        _to = _from + engine::Vec2(_uniform(-200, 200), _uniform(-200, 200));
        _gesture = Gesture::Drag;
        _gestureEnds = now + _uniform(0.05f, 0.6f);
        touch(engine::EventTouch::Code::Began, _from);
        ++_drags;
    } else if (pick < 0.93) {
        // Back on home with nothing open would end the program, and the storm with it.
        const bool home = BaseScene::hasInstance() &&
                          BaseScene::getInstance()->getCurrentType() == SCENE_TYPE_HOME;
        if (!home || dialogOnShow()) {
            // Press and release go out in the same step, so the back key leaves no gesture to
            // continue.
            dispatcher().dispatchKeyEvent(engine::KeyCode::Back, true);
            dispatcher().dispatchKeyEvent(engine::KeyCode::Back, false);
            ++_backs;
        }
    } else if (_chance(0.3) && _hooks.background && _hooks.foreground) {
        // Both hooks must be set before the game is sent away, since _continueGesture() calls
        // foreground to bring it back.
        _hooks.background();
        _gesture = Gesture::Background;
        _gestureEnds = now + _uniform(0.1f, 2.0f);
        ++_backgrounds;
    }
}

void InputStorm::_continueGesture(float now) {
    const bool over = now >= _gestureEnds;
    switch (_gesture) {
        case Gesture::Tap:
            // A tap sends nothing between Began and Ended; the finger rests at _from until its
            // time is up.
            if (over) {
                touch(engine::EventTouch::Code::Ended, _from);
            }
            break;
        case Gesture::Drag: {
            const float span = std::max(_gestureEnds - _gestureStarted, 1e-3f);
            // Capping t at 1 makes a late step end the drag at _to and not beyond. A drag from x =
            // 100 to x = 200 between 5.0 s and 5.1 s has t = 0.5 and x = 150 at 5.05 s.
            const float t = std::min(1.0f, (now - _gestureStarted) / span);
            touch(over ? engine::EventTouch::Code::Ended : engine::EventTouch::Code::Moved,
                  _from + (_to - _from) * t);
            break;
        }
        case Gesture::Background:
            if (over) {
                _hooks.foreground();
            }
            break;
        case Gesture::None:
            break;
    }
    if (over) {
        _gesture = Gesture::None;
    }
}

std::string InputStorm::figures(float seconds) const {
    std::string scenes;
    // The set is sorted and holds no duplicates, so visits to scenes 4, 1 and 4 read "1,4".
    for (int scene : _scenes) {
        scenes += (scenes.empty() ? "" : ",") + std::to_string(scene);
    }
    std::string dialogs;
    for (const std::string& dialog : _dialogs) {
        dialogs += (dialogs.empty() ? "" : ",") + dialog;
    }
    char line[512];
    std::snprintf(line, sizeof(line),
                  "storm: seconds=%.0f moves=%ld screens=%s changes=%ld dialogs=%s taps=%ld "
                  "drags=%ld backs=%ld backgrounds=%ld worst-frame-ms=%.1f faults=%d",
                  static_cast<double>(seconds), _moves, scenes.c_str(), _changes,
                  dialogs.empty() ? "none" : dialogs.c_str(), _taps, _drags, _backs, _backgrounds,
                  _worstFrame * 1000, _faults);
    return line;
}

ScriptRunner::Status InputStorm::step(ScriptRunner::Step& step) {
    if (step.frame == 0) {
        _restart(static_cast<unsigned>(step.count(1, 1)));
    }
    const float now = step.elapsed;
    _watch(now);
    // Running out of time is not enough: waiting for the gesture to end lifts the finger, or
    // brings the game back to the foreground, before the command finishes.
    if (now >= step.number(0) && _gesture == Gesture::None) {
        std::printf("%s\n", figures(now).c_str());
        std::fflush(stdout);
        if (_faults > 0) {
            step.error = std::to_string(_faults) + " faults";
            return Status::Failed;
        }
        return Status::Done;
    }
    if (_gesture != Gesture::None) {
        _continueGesture(now);
    } else if (_chance(0.25)) {
        // An idle step gets here one time in four, which spaces the gestures out at random.
        _startGesture(now);
    }
    return Status::Running;
}

}  // namespace tessaro::desktop
