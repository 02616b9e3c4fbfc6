// The game's flow: the start sequence, pause and resume, the dim layer, the shuffle notice,
// the moves and every way a game ends, up to the result dialog and what leaves it.
#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelArt.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WScale9Sprite.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "game/play/BoxResult.h"
#include "game/play/GameLinks.h"
#include "game/play/GameScene.h"
#include "game/play/MissionEntry.h"
#include "game/play/MissionTeaching.h"

namespace {

constexpr const char* kButtonSound = "sound/snd_button.mp3";

void playNow(const std::string& file) {
    WAudioControl::getInstance()->playEffectSound(file, false, nullptr);
}

// Gives a node and the pooled nodes in it back to the pool once its animation ends.
engine::FiniteTimeAction* recycleSelf() {
    return engine::CallFuncN::create([](engine::Node* node) { JewelArt::recycle(node); });
}

}  // namespace

// Delayed steps are actions, not timers, so _pauseGame can hold them with everything else. Even a
// delay of zero runs from the action node and not inside the caller, which _closeIntro relies on
// to dispose of its dialog.
void GameScene::_after(float delay, std::function<void()> fn) {
    _actionNode->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create(std::move(fn))}));
}

// Goes through the action node, so a sound still waiting when the game pauses is held back too.
// The file name is captured by value because the caller's string may be gone by then.
void GameScene::_playSound(const std::string& file, float delay) {
    _after(delay, [file] { playNow(file); });
}

void GameScene::_playBackground(const std::string& file, float delay) {
    _after(delay,
           [file] { WAudioControl::getInstance()->playBackgroundMusic(file, true, nullptr); });
}

// Calls step with whole numbers on the way from one value to the other: from 10 to 4, halfway
// gives 7. A new count replaces the one still running on the label. Callers store each step in
// _render and pass that as the next start, so an interrupted count goes on from the number on
// show.
void GameScene::_countLabel(engine::Label* label, int from, int to,
                            const std::function<void(int)>& step) {
    label->stopActionByTag(kTagCount);
    auto* count = GameLinks::custom(kCountSeconds, [from, to, step](float t, float) {
        step(from + static_cast<int>(static_cast<float>(to - from) * t));
    });
    count->setTag(kTagCount);
    label->runAction(count);
}

// Moves a piece out of its parent into _background at the same place on the screen, ready for a
// flight that the caller starts afterwards.
void GameScene::_takeOverPiece(engine::Node* piece, int z) {
    // Must be worked out before the removal, while the parent can still convert the position. A
    // piece without a parent has its position taken as a world position.
    const engine::Vec2 world = piece->getParent()
                                   ? piece->getParent()->convertToWorldSpace(piece->getPosition())
                                   : piece->getPosition();
    // Holds the piece while it belongs to no parent; without this the removal could release the
    // last reference and destroy it before addChild.
    piece->retain();
    piece->removeFromParentAndCleanup(false);
    piece->setPosition(_background->convertToNodeSpace(world));
    piece->setScale(_boardBox->getScale());
    _background->addChild(piece, z);
    piece->release();
    // These two are the board's own animations. Left running, they would compete with the movement
    // and scaling of the flight that follows.
    piece->stopActionByTag(JewelItem::kTagMove);
    piece->stopActionByTag(JewelItem::kTagSquash);
}

void GameScene::_pauseGame(bool resume) {
    // Everything of the game freezes together: the board, the clock, the cooldown, flights,
    // counting labels and every pending step of the action node.
    if (!resume) {
        if (!_paused.empty()) {
            return;
        }
        for (engine::Node* node : WSupport::getAllChildren(this)) {
            if (!node->isPaused()) {
                node->pause();
                _paused.emplace_back(node);
            }
        }
        WAudioControl::getInstance()->pauseAll();
        _applyCascadeSpeed();
        return;
    }
    for (const auto& node : _paused) {
        node->resume();
    }
    _paused.clear();
    WAudioControl::getInstance()->resumeAll();
    _applyCascadeSpeed();
}

void GameScene::_applyCascadeSpeed() {
    // Only a cascade runs fast: the player's own turn, a pause, the result and every dialog
    // play at the usual pace.
    _comfort.showCascade(_board && !_board->getCanTouch() && !_endGame && _paused.empty());
}

void GameScene::_setVisibleLayerColor(bool show) {
    // The layer's tag holds the state last asked for, 1 for shown and 0 for hidden. It changes
    // before the fade ends, so a repeated request does not restart the fade, while an opposite one
    // takes over at once.
    const int wanted = show ? 1 : 0;
    if (_layerColor->getTag() == wanted) {
        return;
    }
    _layerColor->setTag(wanted);
    _layerColor->stopAllActions();
    // Faded out, the layer is also hidden: a clear layer over the whole screen costs a frame
    // its fill for nothing.
    if (show) {
        _layerColor->setVisible(true);
        _layerColor->runAction(engine::FadeTo::create(0.3f, 200));
    } else {
        _layerColor->runAction(
            engine::Sequence::create({engine::FadeTo::create(0.3f, 0), engine::Hide::create()}));
    }
}

void GameScene::_startGame(float delay) {
    _after(delay, [this] {
        for (WButtonSprite* button : {_btnSpecial, _btnPause, _btnHint}) {
            button->enableTouch(true);
        }
        // The first move's wait counts from here, as every later one from its settling.
        _armIdleHint(_board->getCanTouch() && !_endGame);
        _showGuide();
    });
}

void GameScene::_showGuide() {
    if (_mode() == GameMode::Mission && _level() <= MissionTeaching::kGuidedMissions && !_endGame) {
        _guide.show(*_board, *_background, _boardBox->getScale(), _mission.openQuests(),
                    _comfort.reducedMotion());
    }
}

void GameScene::_startGameToEffect() {
    const float width = getSize().width;
    const float y = _boxCentre().y;
    const ScreenMotion motion = _comfort.motion();
    // The fainter copies only blur a word in flight: a word that fades in where it stands has
    // none.
    const int copies = motion.reduced() ? 1 : 5;
    for (int k = 0; k < copies; ++k) {
        const int z = 99 - k;
        const auto shade = static_cast<std::uint8_t>((z * 30 + 101) % 256);
        auto* copy = WSprite::create("text/text_start.png");
        copy->setOpacity(shade);
        copy->setColor(engine::Color3B(shade, shade, shade));
        copy->setPosition(width + 200, y);
        _background->addChild(copy, z);
        copy->runAction(engine::Sequence::create({
            engine::DelayTime::create(static_cast<float>(k) / 15),
            motion.arrive(*copy, _boxCentre(), 0.4f,
                          engine::EaseBackOut::create(engine::MoveTo::create(0.4f, _boxCentre())),
                          shade),
            // The fainter copies trail the bright one in, but leave with it: trailing an
            // easing that speeds up, they spread apart and read as a second word ("STARTART").
            engine::DelayTime::create(0.6f - static_cast<float>(k) / 15),
            motion.leave(0.4f, engine::EaseBackIn::create(
                                   engine::MoveTo::create(0.4f, engine::Vec2(-(width + 200), y)))),
            engine::FadeOut::create(0.6f),
            recycleSelf(),
        }));
    }
}

void GameScene::_enableShuffle(int phase, float delay) {
    const engine::Vec2 centre = _boxCentre();
    const ScreenMotion motion = _comfort.motion();
    if (phase == 1) {
        if (!_shuffleNotice) {
            _shuffleNotice = WSprite::create("text/text_shuffle.png");
            _background->addChild(_shuffleNotice, 99);
        }
        _shuffleNotice->stopAllActions();
        _shuffleNotice->setOpacity(0);
        _shuffleNotice->setPosition(motion.reduced() ? centre : centre - engine::Vec2(0, 50));
        _shuffleNotice->runAction(
            engine::Sequence::create({engine::DelayTime::create(delay),
                                      engine::Spawn::create({engine::MoveTo::create(0.2f, centre),
                                                             engine::FadeIn::create(0.2f)})}));
    } else if (phase == 2 && _shuffleNotice) {
        engine::Node* notice = _shuffleNotice;
        _shuffleNotice = nullptr;
        notice->stopAllActions();
        notice->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             motion.leave(0.2f, engine::Spawn::create(
                                    {engine::MoveTo::create(0.2f, centre + engine::Vec2(0, 50)),
                                     engine::FadeOut::create(0.2f)})),
             recycleSelf()}));
    }
}

void GameScene::_onPause() {
    if (_board->getEndGamed()) {
        return;
    }
    GameLinks::actionType(2);
    GameLinks::showPause(true);
    _pauseGame(false);
    setupBoxPause();
    // Played directly, since a step through _after would wait on the paused action node until the
    // game resumes. It follows _pauseGame so that pausing the audio does not catch it.
    playNow(kButtonSound);
}

void GameScene::setupBoxPause() {
    GameLinks::PauseHooks hooks;
    hooks.resume = [this] {
        playNow(kButtonSound);
        GameLinks::showPause(false);
        _pauseGame(true);
    };
    hooks.replay = [this] {
        playNow(kButtonSound);
        GameLinks::sendAction("end_game", _modeName());
        GameLinks::showPause(false);
        _replay();
    };
    hooks.menu = [this] {
        playNow(kButtonSound);
        GameLinks::sendAction("end_game", _modeName());
        GameLinks::showPause(false);
        GameLinks::changeScene(GameLinks::kSceneChoose);
    };
    hooks.help = [this] {
        playNow(kButtonSound);
        GameLinks::showPause(false);
        GameLinks::showHelp(
            [this] {
                GameLinks::hideHelp();
                GameLinks::showPause(true);
                setupBoxPause();
            },
            _mode() == GameMode::Mission ? MissionTeaching::helpPictureOf(_board->getMapConfig())
                                         : 1);
    };
    GameLinks::setPauseHooks(hooks);
}

void GameScene::_replay() {
    if (_mode() != GameMode::Mission) {
        GameDefine::getInstance()->setLevelGame(1);
    }
    GameLinks::changeScene(GameLinks::kSceneGame);
}

void GameScene::_toModeChoice() {
    GameLinks::changeScene(GameLinks::kSceneChoose);
}

void GameScene::_addMoved() {
    if (_mode() != GameMode::Mission) {
        return;
    }
    const MissionProgress::AfterMove next = _mission.useMove();
    const int shown = std::max(0, _mission.movesLeft());
    _countLabel(_levelLabel, getRender(kSlotMoves), shown, [this](int value) {
        _render[kSlotMoves] = value;
        _levelLabel->setString(std::to_string(value));
    });
    if (next == MissionProgress::AfterMove::LastMoveUsed) {
        // The specials left on the board fire first; the board then asks for the verdict.
        _board->sendAction(ACTION_END_SPECIAL);
    } else if (next == MissionProgress::AfterMove::QuestsDone && !_endGame) {
        _endGame = true;
        _setVisibleLayerColor(true);
        _createBoxResult(true);
    }
}

void GameScene::_endGameCheckQuest() {
    if (!_mission.wonAtTheEnd()) {
        _endGameNormal();
        return;
    }
    _endGame = true;
    _setVisibleLayerColor(true);
    _createBoxResult(true);
}

void GameScene::_endGameNormal() {
    if (!_endGame) {
        _endReason = _mode() == GameMode::Time && _timeLeft() < 0.05 ? "TIME UP" : "NO MORE MOVES";
    }
    _endGame = true;
    _setVisibleLayerColor(true);
    _delayEndGame(false);
}

// Opens the losing result once the game has ended and _countObject is zero. Passing false clears
// the count, so _endGameNormal gets the dialog at once; passing true reports a catch and may leave
// the dialog to a later call.
void GameScene::_delayEndGame(bool caught) {
    if (caught) {
        _landCatch();
    } else {
        _countObject = 0;
    }
    if (_endGame && _countObject == 0) {
        _createBoxResult(false);
    }
}

void GameScene::_createBoxResult(bool win) {
    if (_boxResult) {
        return;
    }
    WAudioControl::getInstance()->stopAll();
    _stopPlay();
    GameLinks::sendAction("end_game", _modeName());
    GameLinks::actionType(win ? 1 : 0);
    _boxResult = BoxResult::create();
    _boxResult->setMotion(_comfort.motion());
    _boxResult->setPosition(_boxCentre());
    _boxResult->setScale(_centreScale());
    _background->addChild(_boxResult, 100);
    _result = win ? "won" : "lost";
    {
        // Everything is written to the store here, long before the dialog's buttons take
        // touches, and as one durable write: all of the game's results are kept, or none.
        engine::UserDefault::Batch together(*engine::UserDefault::getInstance());
        GameLinks::addAchievement(ACHIEVEMENT_TYPE_SPECIAL_ITEM, _stats.get(GameTallies::kSpecial));
        _fillResult(win);
    }
    _installResultHooks();
}

void GameScene::_stopPlay() {
    // A game decided by the board (no move left) must not keep its clock running into the
    // result: at zero its warning would start its loop again over the dialog.
    _timeBar->stopAllActions();
    // Follows stopAllActions because it may start the bar's fade back to white, which the stop
    // would otherwise remove.
    _enableTimeToEnd(false);
    _enableWarning(false);
    _actionGameType(2);
}

void GameScene::_fillResult(bool win) {
    const GameMode mode = _mode();
    const int score = _stats.get(GameTallies::kScore);
    if (mode == GameMode::Mission) {
        const int level = _level();
        _mission.decide(win);
        _resultStars = _mission.stars();
        _boxResult->startShowStar(!win, _resultStars);
        _boxResult->setTitle("LEVEL " + std::to_string(level), win ? "COMPLETE" : "FAILED");
        _boxResult->setStarScore(score);
        if (win) {
            if (GameLinks::getLevelNow() == level &&
                level < GameDefine::getInstance()->getLevelMax()) {
                GameLinks::setLevelNow(level + 1);
            }
            GameLinks::setStarTarget(level, _resultStars);
        }
        GameLinks::addAchievement(ACHIEVEMENT_TYPE_LEVEL, GameLinks::getLevelNow());
        return;
    }
    _boxResult->startShowResult(!win);
    // A game on the gentler clock keeps its own best and is sent to no leaderboard; the result
    // says so in place of the reason.
    _boxResult->setTitle("GAME OVER", isGentleClock() ? "GENTLE CLOCK: NOT RANKED" : _endReason);
    if (mode == GameMode::Special) {
        const int catches = _stats.get(GameTallies::kCatch);
        _boxResult->setValue(1, "CATCH:", catches);
        GameLinks::setHighScore(numberOf(GameMode::Special), catches);
        _boxResult->setValue(2,
                             "HIGH CATCH:", GameLinks::getHighScore(numberOf(GameMode::Special)));
        GameLinks::addAchievement(ACHIEVEMENT_TYPE_SCORE, score);
        GameLinks::addAchievement(ACHIEVEMENT_TYPE_FIRE, catches);
        return;
    }
    if (mode == GameMode::Time) {
        playNow("sound/snd_out_of_time.mp3");
    }
    _boxResult->setValue(1, "SCORE:", score);
    if (isGentleClock()) {
        GameLinks::setGentleHighScore(score);
        _boxResult->setValue(2, "GENTLE BEST:", GameLinks::getGentleHighScore());
        GameLinks::addAchievement(ACHIEVEMENT_TYPE_SCORE, score);
        return;
    }
    GameLinks::setHighScore(numberOf(mode), score);
    _boxResult->setValue(2, "HIGH SCORE:", GameLinks::getHighScore(numberOf(mode)));
    GameLinks::addAchievement(ACHIEVEMENT_TYPE_SCORE, score);
}

void GameScene::_installResultHooks() {
    _boxResult->callbackReplay = [this] {
        playNow(kButtonSound);
        _replay();
    };
    _boxResult->callbackNextLevel = [this] {
        playNow(kButtonSound);
        auto* define = GameDefine::getInstance();
        if (define->getLevelGame() < define->getLevelMax()) {
            MissionEntry::open(define->getLevelGame() + 1);
        } else {
            _toModeChoice();
        }
    };
    _boxResult->callbackMenu = [this] {
        playNow(kButtonSound);
        _toModeChoice();
    };
    _boxResult->callbackLeaderboard = [] {
        playNow(kButtonSound);
        GameLinks::showLeaderboard();
    };
}
