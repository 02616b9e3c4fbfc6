// GameScene: the screen one game is played on, in any of the four modes (1 mission, 2 classic,
// 3 time, 4 special, from GameDefine). It builds the board and the mode's panels, runs the
// start sequence, takes every report of the board (points, quests, moves, clocks, butterflies,
// the end), and closes the game with the result dialog after writing the progress.
//
// Every delay of the game is an action on one of its nodes, mostly the invisible action node,
// so pausing the game freezes every pending step and leaving the screen cancels them.
//
//     GameDefine::getInstance()->setTypeGame(2);
//     WScene* game = GameScene::scene();     // built, board started, callbacks filled
//     content->addChild(game);
//     ...
//     GamePlayState state = static_cast<GameScene*>(game)->getState();
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/SpriteFrame.h"
#include "game/board/JewelTypes.h"
#include "game/board/MissionProgress.h"
#include "game/level/MapConfig.h"
#include "game/libs/WScale9Sprite.h"
#include "game/libs/WScene.h"
#include "game/play/FirstMoveGuide.h"
#include "game/play/GamePlayState.h"
#include "game/play/GameTallies.h"
#include "game/play/MissionTeaching.h"
#include "game/play/PlayComfort.h"

namespace engine {
class FiniteTimeAction;
class Label;
class LayerColor;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

class BoxResult;
class JewelGame;
class WButtonSprite;

class GameScene : public WScene {
  public:
    // Action tags. Counting labels count under kTagCount; a tag's new action replaces its last.
    static constexpr int kTagCount = 1;
    static constexpr int kTagButterflyWarning = 1;
    static constexpr int kTagButterflyCalm = 2;
    static constexpr int kTagClockWarning = 3;
    static constexpr int kTagHighlight = 99;
    static constexpr int kTagRefusal = 97;  // the special-item button's shake at an empty stock
    // `_render` slots besides the quest labels 0-3.
    static constexpr int kSlotSpecial = 98;
    static constexpr int kSlotMoves = 99;
    static constexpr float kCountSeconds = 0.6f;
    static constexpr float kCooldownSeconds = 60;

    // Builds the game for GameDefine's mode and level and fills the board's slots.
    static GameScene* scene();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;

    void setupCallback();
    void setupBoxPause();

    bool getEndGame() const { return _endGame; }
    void setEndGame(bool ended) { _endGame = ended; }
    int getCountObject() const { return _countObject; }
    void setCountObject(int count) { _countObject = count; }

    // What is on show, for the desktop program's `state` command.
    GamePlayState getState() const;
    JewelGame* getBoard() const { return _board; }
    BoxResult* getBoxResult() const { return _boxResult; }
    engine::LayerColor* getLayerColor() const { return _layerColor; }
    engine::Node* getBackground() const { return _background; }
    engine::Node* getDecoration() const { return _decoration; }
    WButtonSprite* getPauseButton() const { return _btnPause; }
    WButtonSprite* getSpecialButton() const { return _btnSpecial; }
    engine::Label* getSpecialRefusal() const { return _specialRefusal; }
    WButtonSprite* getHintButton() const { return _btnHint; }
    engine::ProgressTimer* getTimeBar() const { return _timeBar; }
    engine::Label* getClockLabel() const { return _clockLabel; }
    engine::Label* getScoreLabel() const { return _scoreLabel; }
    engine::Label* getHighScoreLabel() const { return _highScoreLabel; }
    engine::Label* getLevelLabel() const { return _levelLabel; }
    engine::Label* getCatchLabel() const { return _catchLabel; }
    engine::Label* getSpecialCountLabel() const { return _specialCountLabel; }
    engine::Label* getCooldownLabel() const { return _cooldownLabel; }
    engine::ProgressTimer* getCooldownShade() const { return _cooldownShade; }
    const std::vector<engine::Sprite*>& getHighlights() const { return _highlights; }
    const std::vector<engine::Label*>& getQuestLabels() const { return _questLabels; }
    const MissionProgress& getMission() const { return _mission; }
    engine::Node* getQuestDialog() const { return _questDialog; }
    engine::Node* getGuideHand() const { return _guide.hand(); }
    // Presses the quest intro's play button as a touch would, for the keys that stand in for
    // it; false when no intro is up or its button no longer takes touches.
    bool pressIntroPlay();
    // Pauses a game in play as the pause button does; nothing once the game is decided.
    void pauseInPlay();
    int getMoves() const { return _mission.movesLeft(); }
    int getTotalScore() const { return _totalScore; }
    int getCatchCount() const { return _catchCount; }
    int getRender(int slot) const;
    const GameTallies& getStats() const { return _stats; }

    // --- flow (the start, pause, the shuffle notice, the end) ---
    void _pauseGame(bool resume);
    void _setVisibleLayerColor(bool show);
    void _playSound(const std::string& file, float delay);
    void _playBackground(const std::string& file, float delay);
    void _startGame(float delay);
    void _startGameToEffect();
    void _enableShuffle(int phase, float delay);
    void _addMoved();
    void _endGameNormal();
    void _endGameCheckQuest();
    void _delayEndGame(bool caught);
    void _createBoxResult(bool win);

    // --- points, level-ups and praise ---
    void _addScore(int points);
    void _checkLevelEffect();
    void _addSpecial(int count);
    void _actionGameType(int state);

    // --- the clock of the time mode ---
    void _playTime(int seconds);
    void _addTimer();
    void _enableTimeToEnd(bool on);

    // --- quests and moves of a mission ---
    void _playIntro();
    void _createQuestShow();
    void _subQuestWithDelay(int code, float delay, int count);
    void _updateQuest(int code);
    void _addScient(engine::Node* piece, float delay);

    // --- the special-item and hint buttons ---
    void _usingSpecialItem();
    // Pressed with no item in stock: the button shakes and says so.
    void _refuseSpecial();
    void _updateSpecialCount();
    void _startEffectUpSpecial(Jewel_Main_Struct cell);

    // --- butterflies of the special mode ---
    void _catchButterfly(engine::Node* piece, float delay);
    void _endGameButterfly(engine::Node* piece, float delay);
    void _enableWarning(bool on);

    // A time game on the gentler clock: longer allowances, its own best, no leaderboard.
    bool isGentleClock() const { return _comfort.gentleClock(); }

  protected:
    // Sets the board up for the mode and starts it; false when it has no cells. Tests lay out
    // pieces here.
    virtual bool _buildBoard(JewelGame& board);

  private:
    GameMode _mode() const;
    int _level() const;
    float _topScale() const;
    float _centreScale() const;
    float _bottomScale() const;
    bool _isTall() const;
    std::string _modeName() const;
    // Where the board box's centre is, in the background's space.
    engine::Vec2 _boxCentre() const;
    engine::Size _boxSizeOnScreen() const;
    // A node of the board moved onto the background at the same place on the screen.
    void _takeOverPiece(engine::Node* piece, int z);
    // Counts a label from `from` to `to` over the counting time, showing each step.
    void _countLabel(engine::Label* label, int from, int to, const std::function<void(int)>& step);
    // Runs `fn` after `delay` seconds on the action node.
    void _after(float delay, std::function<void()> fn);

    // Creation.
    void _buildBackground();
    void _buildDimLayer();
    void _buildButtons();
    void _buildSpecialButtonParts();
    void _buildBoardBox();
    void _buildTopBar();
    void _buildPanels();
    // The level-or-moves number with its caption, shown and placed together.
    void _showLevelLabel(bool show);
    void _placeLevelLabel(const std::string& caption, const engine::Vec2& at,
                          const engine::Vec2& captionAt, float captionAnchorX);
    void _buildTimePanel();
    void _setUpMode();
    void _setUpMission();
    void _setUpClassic();
    void _setUpTime();
    void _setUpSpecial();
    void _slideButtonsIn();
    void _installButtonHandlers();
    void _onPause();
    void _onSpecial();
    void _onHint();

    // A number of the mode's configuration, its key filled with a level.
    int _setting(const char* format, int number) const;
    // Points.
    void _levelUpClassic(int points);
    void _levelUpTime(int points);
    void _showPraise(int step);
    void _prepareAheadOfPlay();
    // Clock.
    // The clock running down `seconds` from `startPercent`, then the time-up step.
    engine::FiniteTimeAction* _clockRun(float seconds, float startPercent);
    double _timeLeft() const;
    void _tickClock(float t, float duration, float startPercent);
    void _timeUp();
    // The whole seconds the cooldown label shows; 0 while it is empty.
    int _cooldownSeconds() const;
    // A caught butterfly reaching the catch icon.
    void _landCatch();
    // Quests.
    void _closeIntro(WButtonSprite* button);
    // `asked`: a special stands as a question pot, any colour of its kind counting.
    engine::Node* _questIcon(int code, bool asked = true) const;
    // The picture of what a mission introduces, as the board draws it.
    engine::Node* _lessonIcon(const MissionTeaching::Lesson& lesson) const;
    void _showLesson(const MissionTeaching::Lesson& lesson, engine::Node* dialog, float delay);
    // The hand over a good first swap in the first missions; gone once a move starts.
    void _showGuide();
    static bool _isKnownQuest(int code);
    // The result.
    // The clock, the warnings and the highlight stop when the result opens.
    void _stopPlay();
    void _fillResult(bool win);
    void _installResultHooks();
    void _replay();
    void _toModeChoice();
    // The cascade's steps per shown frame for where the game stands now.
    void _applyCascadeSpeed();
    // A level's clock allowance in seconds, as the player's clock gives it.
    float _clockAllowance(int level) const;
    void _armIdleHint(bool armed);

    // The comfort choices as they stood when the game began.
    PlayComfort _comfort;
    JewelGame* _board = nullptr;
    MapConfig _modeConfig;
    engine::Node* _actionNode = nullptr;
    engine::Node* _background = nullptr;
    engine::Node* _decoration = nullptr;
    engine::LayerColor* _layerColor = nullptr;
    WScale9Sprite* _boardBox = nullptr;
    engine::Node* _topBar = nullptr;
    engine::Node* _character = nullptr;
    engine::Node* _scorePanel = nullptr;
    engine::Node* _highScorePanel = nullptr;
    engine::Node* _levelBox = nullptr;
    engine::Node* _timePanel = nullptr;
    engine::Label* _scoreLabel = nullptr;
    engine::Label* _highScoreLabel = nullptr;
    engine::Label* _levelBoxLabel = nullptr;
    engine::Label* _levelLabel = nullptr;    // the level-or-moves label
    engine::Label* _levelCaption = nullptr;  // "MOVES" or "LEVEL" above it
    engine::ProgressTimer* _timeBar = nullptr;
    engine::Label* _clockLabel = nullptr;
    // The seconds the whole bar stands for: the allowance it was last filled against, which a
    // level without allowance of its own leaves as it is.
    float _clockFull = 0;
    engine::Node* _catchIcon = nullptr;
    engine::Label* _catchLabel = nullptr;
    WButtonSprite* _btnPause = nullptr;
    WButtonSprite* _btnSpecial = nullptr;
    WButtonSprite* _btnHint = nullptr;
    std::vector<engine::Sprite*> _highlights;
    engine::Label* _specialCountLabel = nullptr;
    engine::Label* _specialRefusal = nullptr;  // "NONE LEFT", made at the first empty press
    engine::ProgressTimer* _cooldownShade = nullptr;
    engine::Label* _cooldownLabel = nullptr;
    engine::Node* _shuffleNotice = nullptr;
    engine::Node* _questDialog = nullptr;
    BoxResult* _boxResult = nullptr;

    bool _endGame = false;
    int _countObject = 0;
    int _totalScore = 0;
    int _highScore = 0;
    int _shownScore = 0;
    int _countStart = 0;
    int _movePoints = 0;
    int _praiseLevel = 0;
    // The praise words, held while the game is shown (see _prepareAheadOfPlay).
    std::vector<engine::RefPtr<engine::SpriteFrame>> _praisePictures;
    int _catchCount = 0;
    int _resultStars = 0;
    std::string _result = "none";
    // What the result dialog says ended a game of points.
    std::string _endReason = "NO MORE MOVES";
    GameTallies _stats;
    // The mission's moves, quests and verdict; set up with the mission's board.
    MissionProgress _mission;
    FirstMoveGuide _guide;
    std::vector<engine::Label*> _questLabels;
    std::map<int, int> _render;
    // What _pauseGame froze, so that resuming wakes exactly those.
    std::vector<engine::RefPtr<engine::Node>> _paused;
};
