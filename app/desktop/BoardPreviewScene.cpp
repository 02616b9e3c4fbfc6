/*
 * Runs a classic game around a real board and keeps its score. init builds the fixed parts once,
 * then _newGame deals a board and hooks up its callbacks, which bring points, settled moves,
 * sounds and the end of the game back here. The end sets _gameOver, and that flag lets the next
 * tap through to _newGame. Delayed sounds and the music start run as actions on a node of their
 * own, apart from the board that is thrown away.
 */
#include "app/desktop/BoardPreviewScene.h"

#include <algorithm>

#include "app/desktop/PreviewScore.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "game/board/GameDefine.h"
#include "game/board/JewelGame.h"
#include "game/level/MapReader.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WDesign.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WScale9Sprite.h"
#include "game/libs/WSprite.h"

namespace tessaro::desktop {
namespace {

constexpr const char* kModeConfig = "config/config_classic.txt";
constexpr const char* kMusic = "music/snd_music_classic.mp3";
constexpr const char* kTextFont = "font/Riffic Free Medium.ttf";
constexpr int kBoardColumns = 8, kBoardRows = 8;
const engine::Size kBoardBoxSize(800, 806);
// The board sits a little below the middle of its box: the box's top rim is the wider one.
constexpr float kBoardBelowMiddle = 8;
// The tallest screen the game is laid out for; shorter ones shrink their parts to fit.
constexpr float kFullDeviceHeight = 1422;

// A device height of 1422 or more gives 1; an 800 x 1067 device gives about 0.75.
float partScale(const engine::Size& device) {
    return std::min(1.0f, device.height / kFullDeviceHeight);
}

}  // namespace

// The scene comes back autoreleased, so the caller has to pass it on to something that keeps it,
// as the application does with runWithScene.
BoardPreviewScene* BoardPreviewScene::create() {
    auto* scene = engine::makeAutoreleased<BoardPreviewScene>();
    scene->init();
    return scene;
}

bool BoardPreviewScene::init() {
    Scene::init();
    _content = engine::Node::create();
    _content->setScale(WDesign::getScale());
    addChild(_content);
    _actionNode = engine::Node::create();
    addChild(_actionNode);
    _modeConfig = MapReader::getInstance()->readerMapFile(kModeConfig);
    _buildBackground();
    _buildBoardBox();
    _buildEndLine();
    // Has to follow the three builders: it resets the score plate, hides the end line and puts the
    // board into the box.
    _newGame();
    _listen();
    return true;
}

void BoardPreviewScene::onEnter() {
    Scene::onEnter();
    _playSound("sound/snd_ready_go.mp3", 0.5f);
    // The ready-go sound waits 0.5 s and the music 1.5 s, so the two start a second apart.
    _actionNode->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kMusicDelay), engine::CallFunc::create([] {
             WAudioControl::getInstance()->playBackgroundMusic(kMusic, true, nullptr);
         })}));
}

void BoardPreviewScene::_buildBackground() {
    const engine::Size device = WDesign::getDeviceSize();
    auto* background = WScale9Sprite::create("ingame/bg_main.png");
    const engine::Size picture = background->getOriginalSize();
    // Keeps 10 units at the top and bottom unstretched; the part between them stretches to the
    // device height.
    background->setCapInsets(engine::Rect(0, 10, picture.width, picture.height - 20));
    background->setPreferredSize(device);
    background->setPosition(device.width / 2, device.height / 2);
    _content->addChild(background, -10);

    auto* decor = WSprite::create("ingame/bg_decor.png");
    decor->setAnchorPoint(engine::Vec2(0.5f, 0));
    decor->setPosition(device.width / 2, 0);
    _content->addChild(decor, -9);

    const float top = partScale(device);
    auto* topBar = WSprite::create("ingame/bg_up_ingame.png");
    topBar->setAnchorPoint(engine::Vec2(0.5f, 1));
    topBar->setPosition(device.width / 2, device.height);
    topBar->setScale(top);
    _content->addChild(topBar, 1);

    _score = PreviewScore::create();
    _score->setScale(top);
    // The offset shrinks with the bar, so the plate keeps its place on it: 150 below the top edge
    // at full scale, 112.5 at 0.75.
    _score->setPosition(device.width / 2, device.height - 150 * top);
    _content->addChild(_score, 2);
}

void BoardPreviewScene::_buildBoardBox() {
    const engine::Size device = WDesign::getDeviceSize();
    _boardBox = WScale9Sprite::create("ingame/box_ingame.png");
    const engine::Size picture = _boardBox->getOriginalSize();
    // The unstretched rim is 50 at the top and 38 on the other three sides.
    _boardBox->setCapInsets(engine::Rect(38, 50, picture.width - 2 * 38, picture.height - 50 - 38));
    _boardBox->setPreferredSize(kBoardBoxSize);
    _boardBox->setScale(partScale(device));
    // Between the top bar and the bottom edge, nearer the bar.
    _boardBox->setPosition(device.width / 2, device.height / 2 - 20);
    _content->addChild(_boardBox);
}

void BoardPreviewScene::_buildEndLine() {
    const engine::Size device = WDesign::getDeviceSize();
    _endLine = engine::Node::create();
    // Takes its height from the board box, so _buildBoardBox must have run before.
    _endLine->setPosition(device.width / 2, _boardBox->getPositionY());
    _endLine->setVisible(false);
    _content->addChild(_endLine, 50);

    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), device.width, 260);
    // A colour layer is placed by its lower left corner, so half the width and half of 260 centre
    // the band on the node.
    dim->setPosition(-device.width / 2, -130);
    _endLine->addChild(dim);
    auto* line = engine::Label::createWithTTF("no more moves", kTextFont, 64);
    line->setTextColor(engine::Color4B(255, 236, 160, 255));
    line->enableOutline(engine::Color4B(41, 26, 71, 255), 4);
    line->setPosition(0, 30);
    _endLine->addChild(line);
    auto* again = engine::Label::createWithTTF("tap for a new board", kTextFont, 36);
    again->setPosition(0, -50);
    _endLine->addChild(again);
}

void BoardPreviewScene::_listen() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Only the tap after the end is ours; until then the board takes every touch.
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) { return _gameOver; };
    // A touch's end is reported here only if its start was claimed, so this runs only for a tap
    // that began after the game was over.
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { _newGame(); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back && _onBack) {
            _onBack();
        }
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

void BoardPreviewScene::_newGame() {
    // The first call, from init, has no board to clear. Later calls must clear the old one before
    // _board is overwritten below.
    if (_board) {
        WPoolManager::getInstance()->privateCleanObject(_board);
    }
    _gameOver = false;
    _endLine->setVisible(false);
    _totalScore = 0;
    _moves = 0;
    _score->reset();

    // The classic game as the game scene makes it: no extra features, an 8 x 8 random board.
    GameDefine::getInstance()->setTypeGame(kClassicMode);
    // _addScore raises the level in the shared GameDefine, so without this a fresh board would
    // start at the level the last one reached.
    GameDefine::getInstance()->setLevelGame(1);
    _board = JewelGame::create();
    // The position is in the box's own units: 800 / 2 = 400 across and 806 / 2 - 8 = 395 up. The
    // box's scale then shrinks the board along with it.
    _board->setPosition(kBoardBoxSize.width / 2, kBoardBoxSize.height / 2 - kBoardBelowMiddle);
    _boardBox->addChild(_board);
    _board->createMatrix(kBoardColumns, kBoardRows);
    _board->startGame();
    _setupCallback();
}

void BoardPreviewScene::_setupCallback() {
    // The callbacks belong to the board, not the scene, so each new board needs them set again.
    // They hold a plain this and must not be called once the scene is gone.
    _board->callbackAddScore = [this](int points) { _addScore(points); };
    _board->callbackAddMoved = [this] { _addMoved(); };
    _board->callbackEndGameNormal = [this] { _endGameNormal(); };
    _board->callbackPlaySound = [this](const std::string& file, float delay) {
        _playSound(file, delay);
    };
}

void BoardPreviewScene::_addScore(int points) {
    // Classic levels end at a score and each unlocks a colour, which is what lets the board
    // run out of moves at last.
    auto* define = GameDefine::getInstance();
    const int level = define->getLevelGame();
    const int threshold = _modeConfig.getSetting("score_up_level_" + std::to_string(level));
    // _totalScore does not include the new points yet, so they are added for the test. With a
    // threshold of 1000, a total of 950 and 60 points, 1010 passes and the level goes up. A
    // threshold of 0 means no level-up, and one call raises the level by one at most, however many
    // points it brings.
    if (threshold != 0 && _totalScore + points >= threshold) {
        define->setLevelGame(level + 1);
        _board->unlockType(_modeConfig.getSetting("unlock_level_" + std::to_string(level)));
    }
    _totalScore += points;
    _score->setScore(_totalScore);
}

void BoardPreviewScene::_addMoved() {
    ++_moves;
    engine::log("preview: move %d settled, score %d", _moves, _totalScore);
}

void BoardPreviewScene::_endGameNormal() {
    // A second report of the end would otherwise start the fade again.
    if (_gameOver) {
        return;
    }
    _gameOver = true;
    engine::log("preview: no more moves after %d moves, score %d", _moves, _totalScore);
    _endLine->setVisible(true);
    _endLine->setOpacity(0);
    // The node draws nothing itself, so the fade reaches the band and the two labels only through
    // cascading. Opacity 0 is set first so that the line does not flash up before the fade.
    _endLine->setCascadeOpacityEnabled(true);
    _endLine->runAction(engine::FadeIn::create(0.3f));
}

void BoardPreviewScene::_playSound(const std::string& file, float delay) {
    _actionNode->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([file] {
             WAudioControl::getInstance()->playEffectSound(file, false, nullptr);
         })}));
}

}  // namespace tessaro::desktop
