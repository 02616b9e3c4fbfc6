/*
 * Builds the screen of one game, starts it in the mode and level GameDefine holds, and reports its
 * state. Creation runs in layers: background, buttons, board box and top bar come first with the
 * mode-specific panels hidden, then the board is put into its box, and the mode's set-up reveals
 * and places what it needs. Later steps read sizes and positions that earlier ones set, so their
 * order matters. Once creation is over, the board's callbacks are tied to this screen's handlers,
 * and from then on the board drives score, quests and the end of the game.
 */
#include "game/play/GameScene.h"

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Skeleton.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelItem.h"
#include "game/board/JewelModeSetup.h"
#include "game/level/MapReader.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/libs/WLabel.h"
#include "game/libs/WProgressTimer.h"
#include "game/libs/WScale9Sprite.h"
#include "game/libs/WSprite.h"
#include "game/play/BoxResult.h"
#include "game/play/GameLinks.h"
#include "game/progress/SettingController.h"

namespace {

constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr const char* kNumberFont = "number/font_1.fnt";
const engine::Size kBoxSize(800, 806);
const engine::Size kSpecialBoxSize(800, 1007.5f);
constexpr float kBoardBelowMiddle = 8;
// The reference screen of the layout. Scales are measured against the height; the width only
// serves to place the butterfly hunt's buttons.
constexpr float kFullDeviceWidth = 800;
constexpr float kFullDeviceHeight = 1422;
constexpr float kTallAspect = 2.06f;
constexpr float kTopBarHeight = 300;
constexpr float kBottomBarHeight = 170;
constexpr float kButtonY = 85;
constexpr float kTallLift = 70;
constexpr float kButtonGap = 120;

engine::Label* textLabel(const std::string& text, float size) {
    auto* label =
        WLabel::createWithTTF(text, kFont, size, engine::Size(), engine::TextHAlignment::Center,
                              engine::TextVAlignment::Center);
    return label;
}

WButtonSprite* bottomButton(const std::string& picture) {
    auto* button = WButtonSprite::create(picture, "");
    button->setEffect(WButtonSprite::kEffectTint, 1.0f);
    button->registerTouch();
    return button;
}

}  // namespace

GameScene* GameScene::scene() {
    // Made (its creation runs in init), and only then are the board's slots filled.
    auto* game = engine::makeAutoreleased<GameScene>();
    game->setupCallback();
    return game;
}

GameMode GameScene::_mode() const {
    return GameDefine::getInstance()->getMode();
}

int GameScene::_level() const {
    return GameDefine::getInstance()->getLevelGame();
}

// Shrinks the layout on screens lower than 1422 and never enlarges it: a height of 1066.5 gives
// 0.75, a height of 1700 gives 1.
float GameScene::_topScale() const {
    return std::min(1.0f, getSize().height / kFullDeviceHeight);
}

// The board box and the bottom buttons take the top bar's factor, so the three areas shrink
// together and keep their distances in proportion.
float GameScene::_centreScale() const {
    return _topScale();
}

float GameScene::_bottomScale() const {
    return _topScale();
}

// The width test keeps the division away from a zero design size. A design of 800 by 1422 has a
// ratio of about 1.78 and is not tall; 800 by 1700 has 2.125 and is.
bool GameScene::_isTall() const {
    const engine::Size design = WDesign::getDesignSize();
    return design.width > 0 && design.height / design.width > kTallAspect;
}

// Names the mode for the start_game action. Only missions carry their level, as in "mission_12";
// Special leaves the switch for the last return, which also gives the compiler a value on every
// path.
std::string GameScene::_modeName() const {
    switch (_mode()) {
        case GameMode::Mission:
            return "mission_" + std::to_string(_level());
        case GameMode::Classic:
            return "classic";
        case GameMode::Time:
            return "time";
        case GameMode::Special:
            break;
    }
    return "special";
}

// Looks the slot up with find because operator[] would insert a missing slot and cannot be used in
// a const method. A slot that was never written reads as 0.
int GameScene::getRender(int slot) const {
    const auto found = _render.find(slot);
    return found == _render.end() ? 0 : found->second;
}

bool GameScene::init() {
    WScene::init();
    const GameMode mode = _mode();
    // Taken before anything is built, since the top bar, the board and the button slide all ask it
    // about motion.
    _comfort = PlayComfort(SettingController::getInstance()->comfort(), mode);
    WAudioControl::getInstance()->stopAll();
    GameLinks::preloadAdmob();
    GameLinks::sendAction("start_game", _modeName());

    _actionNode = engine::Node::create();
    addChild(_actionNode);
    _buildBackground();
    _buildDimLayer();
    _buildButtons();
    _buildBoardBox();
    _buildTopBar();
    _buildPanels();
    _buildTimePanel();
    _prepareAheadOfPlay();

    _board = JewelGame::create();
    // Has to be set before _setUpMode, which builds and starts the board.
    _board->setReducedMotion(_comfort.reducedMotion());
    const engine::Size box = _boardBox->getPreferredSize();
    // The board's position is in the box's own space, 8 below its middle: the 800 by 806 box puts
    // it at (400, 395). A mission does this again once it knows the width of its board.
    _board->setPosition(box.width / 2, box.height / 2 - kBoardBelowMiddle);
    _boardBox->addChild(_board);
    _setUpMode();

    _installButtonHandlers();
    _setVisibleLayerColor(false);
    // Comes after _setUpMode because the slide takes each button's present position as its
    // destination, and the butterfly hunt moves two of them.
    _slideButtonsIn();
    // A mission starts with its quest intro, so no start is scheduled here. The other modes have
    // the sound and the start effect at 0.5 seconds and hand _startGame a delay of 1.5.
    if (mode == GameMode::Mission) {
        _playIntro();
    } else {
        _playSound("sound/snd_ready_go.mp3", 0.5f);
        _after(0.5f, [this] { _startGameToEffect(); });
        _startGame(1.5f);
    }
    // The buttons slide in without taking touches. pauseInPlay asks the pause button the same
    // question, so the back key cannot pause the game either until that button is enabled.
    for (WButtonSprite* button : {_btnPause, _btnSpecial, _btnHint}) {
        button->enableTouch(false);
    }
    return true;
}

void GameScene::onEnter() {
    WScene::onEnter();
    // A mode whose music entry is null starts no music here.
    if (const char* music = modeFiles(_mode()).music) {
        _playBackground(music, 1.5f);
    }
}

void GameScene::onExit() {
    // The dialogs outlive this screen; their hooks must not call into it once it is gone.
    GameLinks::releasePauseHooks();
    // The step rate belongs to the shared Director, so a cascade speed set during this game would
    // otherwise carry over to the next screen.
    engine::Director::getInstance()->setStepsPerShownFrame(1, 1);
    WScene::onExit();
}

void GameScene::onKeyBack() {
    // The quest intro closes as its play button closes it, the result leads where its menu
    // button leads, and a game in play pauses as the pause button pauses it.
    if (pressIntroPlay()) {
        return;
    }
    // Checked before pausing, so that with a result dialog open the back key goes to the dialog
    // and never reaches the pause.
    if (_boxResult) {
        _boxResult->pressBack();
        return;
    }
    pauseInPlay();
}

void GameScene::pauseInPlay() {
    // The button's own state stands for "in play": it takes no touches during the start sequence,
    // so a pause asked for by key obeys the same limits as a finger on the button.
    if (!_endGame && _btnPause->isTouchEnabled() && _btnPause->isVisible()) {
        _onPause();
    }
}

// Kept apart from _setUpMode so that a subclass can lay out its own pieces. init calls it through
// _setUpMode, before the callbacks are connected, so an override cannot count on a report reaching
// this screen.
bool GameScene::_buildBoard(JewelGame& board) {
    return JewelModeSetup::build(board);
}

void GameScene::_buildBackground() {
    const engine::Size size = getSize();
    auto* background = WScale9Sprite::create("ingame/bg_main.png");
    const engine::Size picture = background->getOriginalSize();
    // The top and bottom 10 pixels keep their height while the rows between them stretch to fill
    // the screen; across the width the whole picture stretches.
    background->setCapInsets(engine::Rect(0, 10, picture.width, picture.height - 20));
    background->setPreferredSize(size);
    // With its lower left corner at the origin and no scale, the background shares the scene's
    // coordinates, so its children can be placed with screen positions taken from getSize.
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background);
    _background = background;

    auto* decor = WSprite::create("ingame/bg_decor.png");
    decor->setAnchorPoint(engine::Vec2(0.5f, 0));
    decor->setPosition(size.width / 2, 0);
    _background->addChild(decor, 1);
    _decoration = decor;
}

void GameScene::_buildDimLayer() {
    const engine::Size size = getSize();
    _layerColor =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height);
    _layerColor->setTag(-1);  // neither shown nor hidden yet: the first request always runs
    _background->addChild(_layerColor, 50);
    // While the dim layer shows, the board below cannot be played; nor before a mission's
    // quest dialog has closed, though the layer is clear for a moment before the dialog dims
    // the screen.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // True claims the touch, and swallowing then keeps it from the listeners beneath. False,
        // when the layer is hidden or fully clear and no quest dialog is up, lets the touch
        // through to the board.
        return (_layerColor->isVisible() && _layerColor->getOpacity() > 0) ||
               _questDialog != nullptr;
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(swallow, _layerColor);
}

void GameScene::_buildButtons() {
    const float scale = _bottomScale();
    // The lift is added before scaling: at scale 1 the buttons stand at 85, or at 155 on a tall
    // screen. They are 240 apart there, with the special item in the middle.
    const float y = (kButtonY + (_isTall() ? kTallLift : 0)) * scale;
    const float middle = getSize().width / 2;
    _btnPause = bottomButton("button/btn_pause.png");
    _btnSpecial = bottomButton("button/btn_special.png");
    _btnHint = bottomButton("button/btn_hint.png");
    _btnSpecial->setPosition(middle, y);
    _btnPause->setPosition(middle - 2 * kButtonGap * scale, y);
    _btnHint->setPosition(middle + 2 * kButtonGap * scale, y);
    for (WButtonSprite* button : {_btnPause, _btnSpecial, _btnHint}) {
        button->setScale(scale);
        _background->addChild(button, 2);
    }
    _buildSpecialButtonParts();
}

void GameScene::_buildBoardBox() {
    _boardBox = WScale9Sprite::create("ingame/box_ingame.png");
    const engine::Size picture = _boardBox->getOriginalSize();
    // The frame's border keeps its thickness, 38 at the left and right and 50 and 38 at the other
    // two edges, while the inside stretches to the preferred size.
    _boardBox->setCapInsets(engine::Rect(38, 50, picture.width - 2 * 38, picture.height - 50 - 38));
    _boardBox->setPreferredSize(_mode() == GameMode::Special ? kSpecialBoxSize : kBoxSize);
    _boardBox->setScale(_centreScale());
    const engine::Size size = getSize();
    // Lower edge of the space kept for the top bar; the box is placed beneath it in both branches.
    const float top = size.height - kTopBarHeight * _topScale();
    if (_mode() == GameMode::Special) {
        // The taller box of the butterfly hunt reaches down to where the buttons were.
        const float height = kSpecialBoxSize.height * _centreScale();
        // Hangs the box from the top bar, with max keeping its lower edge from falling below 0. On
        // a 1422 high screen the top is 1122 and the centre 618.25, so the box reaches from 114.5
        // to 1122.
        _boardBox->setPosition(size.width / 2, std::max(height / 2, top - height / 2));
    } else {
        // Centres the box between the two bars: a 1422 high screen that is not tall gives (1122 +
        // 170) / 2 = 646, and a tall one of 1700 gives (1400 + 240) / 2 = 820.
        const float bottom = kBottomBarHeight * _bottomScale() + (_isTall() ? kTallLift : 0);
        _boardBox->setPosition(size.width / 2, (top + bottom) / 2);
    }
    _background->addChild(_boardBox, 3);
}

engine::Vec2 GameScene::_boxCentre() const {
    return _boardBox->getPosition();
}

// Only the box's own scale has to be applied, as the background it sits on is not scaled. A box of
// 800 by 806 at 0.75 covers 600 by 604.5.
engine::Size GameScene::_boxSizeOnScreen() const {
    const engine::Size box = _boardBox->getContentSize();
    return engine::Size(box.width * _boardBox->getScaleX(), box.height * _boardBox->getScaleY());
}

void GameScene::_buildTopBar() {
    const engine::Size size = getSize();
    auto* bar = WSprite::create("ingame/bg_up_ingame.png");
    // Anchored at its top middle, the bar stays against the screen's upper edge when it is scaled
    // down. Its children use the bar's own unscaled coordinates and shrink with it.
    bar->setAnchorPoint(engine::Vec2(0.5f, 1));
    bar->setPosition(size.width / 2, size.height);
    bar->setScale(_topScale());
    _background->addChild(bar, 4);
    _topBar = bar;

    auto* character = WSprite::create("ingame/char_ingame.png");
    // The sprite itself is fully transparent and serves as the carrier that is placed and
    // mirrored; what is seen is the skeleton on it. If the skeleton cannot be created, the game
    // goes on without a visible character.
    character->setOpacity(0);
    // A starting place only: the set-up of each mode moves the character to its own spot.
    character->setPosition(650, 150);
    if (auto* skeleton = engine::Skeleton::create("ani/gs.json", "ani/gs.atlas")) {
        skeleton->setTimeScale(0.5f);
        skeleton->setAnimation(0, "animation", true);
        if (_comfort.reducedMotion()) {
            // The character holds the first pose of its loop.
            skeleton->update(0);
            skeleton->clearTracks();
        }
        const engine::Size body = character->getContentSize();
        skeleton->setPosition(body.width / 2, 0);
        character->addChild(skeleton);
    }
    bar->addChild(character, 1);
    _character = character;

    _catchIcon = WSprite::create("ingame/item_catch.png");
    // The icon hangs on the background and not on the bar, so it needs the bar's scale applied to
    // both its size and its distances. It stays hidden outside the butterfly hunt, which also
    // places it anew.
    _catchIcon->setScale(_topScale());
    _catchIcon->setPosition(size.width - 80 * _topScale(), size.height - 90 * _topScale());
    _catchIcon->setVisible(false);
    _background->addChild(_catchIcon, 5);
    _catchLabel = engine::Label::createWithBMFont(kNumberFont, "0", engine::TextHAlignment::Center);
    _catchLabel->setScale(0.8f);
    const engine::Size icon = _catchIcon->getContentSize();
    _catchLabel->setPosition(icon.width / 2, icon.height / 2 - 30);
    _catchIcon->addChild(_catchLabel, 1);
}

namespace {

// A plate with its caption picture, its metal strip and a number on it.
engine::Node* scorePanel(const std::string& plate, const std::string& caption,
                         engine::Label*& number) {
    auto* panel = WSprite::create(plate);
    const engine::Size size = panel->getContentSize();
    auto* text = WSprite::create(caption);
    text->setPosition(size.width / 2, size.height * 0.78f);
    panel->addChild(text, 1);
    auto* metal = WSprite::create("ingame/score_metal.png");
    metal->setPosition(size.width / 2, size.height * 0.36f);
    panel->addChild(metal, 1);
    // Handed back through the reference parameter, so the caller can keep changing the text while
    // it holds the panel as a plain node.
    number = textLabel("0", 45);
    number->setPosition(size.width / 2, size.height * 0.36f);
    panel->addChild(number, 2);
    panel->setVisible(false);
    return panel;
}

}  // namespace

// Makes the panels of every mode and leaves them hidden. Mission shows the score and level box,
// classic both scores, time both scores and the level number, and the butterfly hunt the score
// alone.
void GameScene::_buildPanels() {
    _scorePanel = scorePanel("ingame/score_blue.png", "text/text_yourscore.png", _scoreLabel);
    _highScorePanel =
        scorePanel("ingame/score_orange.png", "text/text_highscore.png", _highScoreLabel);
    _topBar->addChild(_scorePanel, 2);
    _topBar->addChild(_highScorePanel, 2);

    auto* levelBox = WScale9Sprite::create("ingame/box_level.png");
    const engine::Size box = levelBox->getOriginalSize();
    levelBox->setPreferredSize(box);
    auto* caption = textLabel("LEVEL", 26);
    caption->setTextColor(engine::Color4B(123, 49, 0, 255));
    caption->setPosition(box.width / 2, box.height * 0.7f);
    levelBox->addChild(caption, 1);
    _levelBoxLabel = textLabel(std::to_string(_level()), 34);
    _levelBoxLabel->setTextColor(engine::Color4B(123, 49, 0, 255));
    _levelBoxLabel->setPosition(box.width / 2, box.height * 0.32f);
    levelBox->addChild(_levelBoxLabel, 1);
    levelBox->setVisible(false);
    _topBar->addChild(levelBox, 2);
    _levelBox = levelBox;

    _levelLabel = engine::Label::createWithBMFont(kNumberFont, "0", engine::TextHAlignment::Center);
    _levelLabel->setVisible(false);
    _topBar->addChild(_levelLabel, 3);
    // What the bare number counts: a mission's moves left, the time mode's level.
    _levelCaption = textLabel("", 24);
    _levelCaption->enableOutline(engine::Color4B(40, 40, 60, 255), 2);
    _levelCaption->setVisible(false);
    _topBar->addChild(_levelCaption, 3);
}

void GameScene::_showLevelLabel(bool show) {
    _levelLabel->setVisible(show);
    _levelCaption->setVisible(show);
}

// The anchor decides how the caption grows from its point: 0 starts the text there, as for a
// mission's "MOVES" to the right of the number, and 0.5 centres it, as for the time mode's "LEVEL"
// above it.
void GameScene::_placeLevelLabel(const std::string& caption, const engine::Vec2& at,
                                 const engine::Vec2& captionAt, float captionAnchorX) {
    _levelLabel->setPosition(at);
    _levelCaption->setString(caption);
    _levelCaption->setAnchorPoint(engine::Vec2(captionAnchorX, 0.5f));
    _levelCaption->setPosition(captionAt);
}

void GameScene::_buildTimePanel() {
    auto* panel = WScale9Sprite::create("ingame/box_percent.png");
    const engine::Size size = panel->getOriginalSize();
    panel->setPreferredSize(size);
    auto* back = WSprite::create("ingame/progress_bar_bg.png");
    back->setPosition(size.width / 2, size.height * 0.4f);
    panel->addChild(back, 1);
    _timeBar = WProgressTimer::create("ingame/progress_bar_run.png");
    _timeBar->setType(engine::ProgressTimer::Type::Bar);
    // Shrinks towards its left end.
    _timeBar->setMidpoint(engine::Vec2(0, 0.5f));
    // Only the width follows the percentage, so with the midpoint at the left, 50 percent shows
    // the left half at full height.
    _timeBar->setBarChangeRate(engine::Vec2(1, 0));
    _timeBar->setPercentage(100);
    _timeBar->setPosition(size.width / 2, size.height * 0.4f);
    panel->addChild(_timeBar, 2);
    _clockLabel = textLabel("00:00", 35);
    _clockLabel->setPosition(size.width / 2, size.height * 0.4f + 34);
    panel->addChild(_clockLabel, 3);
    panel->setVisible(false);
    _topBar->addChild(panel, 2);
    _timePanel = panel;
}

void GameScene::_setUpMode() {
    const GameMode mode = _mode();
    _modeConfig = MapReader::getInstance()->readerMapFile(modeConfigFile(mode));
    // Built before the switch, because the mission's set-up reads the board's map and width. A
    // board without cells is only logged, and the rest of the set-up still runs.
    if (!_buildBoard(*_board)) {
        engine::log("game: the board of mode %d level %d has no cells", numberOf(mode), _level());
    }
    switch (mode) {
        case GameMode::Mission:
            _setUpMission();
            break;
        case GameMode::Classic:
            _setUpClassic();
            break;
        case GameMode::Time:
            _setUpTime();
            break;
        case GameMode::Special:
            _setUpSpecial();
            break;
    }
    // This slot is what getState reports as the special stock, so the label and the state start
    // from the same number.
    _render[kSlotSpecial] = GameLinks::getSpecialCount();
    _specialCountLabel->setString(std::to_string(_render[kSlotSpecial]));
}

void GameScene::_setUpMission() {
    // Moves and quests come from the map the board was built with, so this has to follow
    // _buildBoard.
    _mission = MissionProgress(_board->getMapConfig());
    // Each column takes 92 and the frame 64: 8 columns give 800, the normal width, and 7 give 708.
    // The height stays the same, and the board is centred again in the new width.
    const float width = static_cast<float>(_board->getWidth()) * 92 + 64;
    _boardBox->setPreferredSize(engine::Size(width, kBoxSize.height));
    _board->setPosition(width / 2, kBoxSize.height / 2 - kBoardBelowMiddle);
    _levelBox->setVisible(true);
    _levelBox->setPosition(110, 240);
    _levelBoxLabel->setString(std::to_string(_level()));
    // Beside the number, "18 MOVES": above it the top edge would cut it.
    _placeLevelLabel("MOVES", engine::Vec2(285, 250), engine::Vec2(335, 246), 0);
    _levelLabel->setString("0");
    _showLevelLabel(false);  // the quest bar shows it when the dialog closes
    // A little smaller, so four quests fit on its right.
    _scorePanel->setVisible(true);
    _scorePanel->setScale(0.85f);
    _scorePanel->setPosition(285, 150);
    _character->setPosition(200, 90);
    // The negative scale mirrors the character, and the skeleton on it, from left to right.
    _character->setScaleX(-1);
}

void GameScene::_setUpClassic() {
    _highScorePanel->setVisible(true);
    _highScorePanel->setPosition(160, 150);
    _scorePanel->setVisible(true);
    _scorePanel->setPosition(640, 150);
    _character->setPosition(400, 140);
    _highScore = GameLinks::getHighScore(numberOf(GameMode::Classic));
    _highScoreLabel->setString(std::to_string(_highScore));
}

void GameScene::_setUpTime() {
    _scorePanel->setVisible(true);
    _scorePanel->setPosition(640, 215);
    _highScorePanel->setVisible(true);
    _highScorePanel->setPosition(160, 215);
    _timePanel->setVisible(true);
    _timePanel->setPosition(470, 75);
    _showLevelLabel(true);
    _levelLabel->setString(std::to_string(_level()));
    _placeLevelLabel("LEVEL", engine::Vec2(130, 75), engine::Vec2(130, 119), 0.5f);
    _character->setPosition(400, 200);
    // The gentler clock is compared with a best score of its own, so a game with longer allowances
    // does not stand against the normal record.
    _highScore = isGentleClock() ? GameLinks::getGentleHighScore()
                                 : GameLinks::getHighScore(numberOf(GameMode::Time));
    _highScoreLabel->setString(std::to_string(_highScore));
    _playTime(-1);
}

void GameScene::_setUpSpecial() {
    _scorePanel->setVisible(true);
    _scorePanel->setPosition(400, 200);
    _catchIcon->setVisible(true);
    // Only hidden, not removed, so the code that handles all three buttons needs no special case
    // here.
    _btnHint->setVisible(false);
    _character->setPosition(200, 120);
    _character->setScaleX(-1);
    // The buttons were added at 2, under the board box at 3 and the top bar at 4; up here they
    // would be covered without the higher order.
    _btnPause->setLocalZOrder(10);
    _btnSpecial->setLocalZOrder(10);
    // Pause and special item sit up beside the right end of the taller board box, on the top
    // bar, which a short frame scales down about the screen's centre.
    const engine::Size size = getSize();
    const float y = size.height - 200 * _topScale();
    // Placed from the right to the left, each from the one before. On an 800 by 1422 screen, pause
    // is at 720, the special item at 600 and the catch icon at 480, all at height 1222.
    _btnPause->setPosition(size.width / 2 + (kFullDeviceWidth / 2 - 80) * _topScale(), y);
    _btnSpecial->setPosition(_btnPause->getPositionX() - kButtonGap * _bottomScale(), y);
    _catchIcon->setPosition(_btnSpecial->getPositionX() - kButtonGap * _topScale(), y);
}

void GameScene::_slideButtonsIn() {
    const bool special = _mode() == GameMode::Special;
    const engine::Size size = getSize();
    const ScreenMotion motion = _comfort.motion();
    const auto slide = [&](WButtonSprite* button, float delay) {
        // Remembers the final place, then moves the button a whole screen away: to the right in
        // the butterfly hunt, so 720 on an 800 wide screen starts at 1520, and below the edge in
        // the other modes.
        const engine::Vec2 place = button->getPosition();
        button->setPosition(special ? place + engine::Vec2(size.width, 0)
                                    : place - engine::Vec2(0, size.height));
        button->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             motion.arrive(
                 *button, place, 0.3f,
                 engine::EaseExponentialOut::create(engine::MoveTo::create(0.3f, place)))}));
    };
    slide(_btnSpecial, 0.5f);
    slide(_btnHint, 0.7f);
    // Outside the butterfly hunt the special item leaves first, pause follows 0.1 seconds later
    // and the hint last. With the hint hidden, pause takes the hint's delay.
    slide(_btnPause, special ? 0.7f : 0.6f);
}

// The handlers can be set while the buttons still refuse touches, as init disables all three
// afterwards.
void GameScene::_installButtonHandlers() {
    _btnPause->setOnTouchFunc([this] { _onPause(); });
    _btnSpecial->setOnTouchFunc([this] { _onSpecial(); });
    _btnHint->setOnTouchFunc([this] { _onHint(); });
}

// Fills the board's callbacks with lambdas that hold a bare pointer to this screen, so the board
// must not report after the screen is gone; it sits in this screen's own node tree. Calling this
// again replaces the callbacks and does not double them.
void GameScene::setupCallback() {
    _board->callbackEnableWarning = [this](bool on) { _enableWarning(on); };
    // The handler takes a plain node. Turning the piece into one needs the full JewelItem type, so
    // its header has to stay included.
    _board->callbackCatchButterfly = [this](JewelItem* piece, float delay) {
        _catchButterfly(piece, delay);
    };
    _board->callbackEndGameButterfly = [this](JewelItem* piece, float delay) {
        _endGameButterfly(piece, delay);
    };
    _board->callbackEndGameNormal = [this] { _endGameNormal(); };
    _board->callbackEndGameCheckQuest = [this] { _endGameCheckQuest(); };
    _board->callbackAddScore = [this](int points) { _addScore(points); };
    _board->callbackSubQuest = [this](int code, float delay, int count) {
        _subQuestWithDelay(code, delay, count);
    };
    _board->callbackPlaySound = [this](const std::string& file, float delay) {
        _playSound(file, delay);
    };
    _board->callbackEnableShuffle = [this](int phase, float delay) {
        _enableShuffle(phase, delay);
    };
    _board->callbackActionGameType = [this](int state) { _actionGameType(state); };
    _board->callbackAddMoved = [this] { _addMoved(); };
    _board->callbackAddTimer = [this] { _addTimer(); };
    _board->callbackAddScient = [this](JewelItem* piece, float delay) { _addScient(piece, delay); };
    _board->callbackAddSpecial = [this](int count) { _addSpecial(count); };
    _board->callbackEffectUpSpecial = [this](Jewel_Main_Struct cell) {
        _startEffectUpSpecial(cell);
    };
}

// Collects the values afresh at each call and changes nothing. An optional is filled only for the
// mode it belongs to, and jsonFields relies on that to leave out the other keys.
GamePlayState GameScene::getState() const {
    GamePlayState state;
    state.mode = _mode();
    state.level = _level();
    // The full total, and not the number the label has reached while it is still counting up.
    state.score = _totalScore;
    state.special = getRender(kSlotSpecial);
    state.result = _result;
    // A lost mission's dialog shows no star and the store keeps none: neither does the state.
    state.stars = _result == "won" ? _resultStars : 0;
    if (state.mode == GameMode::Mission) {
        // A count below zero is reported as 0.
        state.moves = std::max(0, _mission.movesLeft());
        for (const MissionQuest& quest : _mission.quests()) {
            state.quests[quest.code] = quest.left;
        }
    }
    if (state.mode == GameMode::Time) {
        state.time = _timeLeft();
    }
    if (state.mode == GameMode::Special) {
        state.catches = _catchCount;
    }
    return state;
}
