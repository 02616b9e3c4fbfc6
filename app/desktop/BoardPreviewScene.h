// BoardPreviewScene: one classic game on the real board, until the game's own screens exist.
// The board is built as the game scene builds it for the classic mode and sits in its board box
// over the game background; the score counts up on its plate, the board's sounds and the classic
// music play, and the classic level-ups unlock colours. When the board has no move left a short
// line says so and the next tap deals a fresh board.
//
//     director->runWithScene(BoardPreviewScene::create());
//     if (auto* preview = dynamic_cast<BoardPreviewScene*>(director->getRunningScene())) ...
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "game/level/MapConfig.h"

class JewelGame;

namespace engine {
class Label;
class Node;
class Scale9Sprite;
}  // namespace engine

namespace tessaro::desktop {

class PreviewScore;

class BoardPreviewScene : public engine::Scene {
  public:
    static constexpr int kClassicMode = 2;
    static constexpr float kMusicDelay = 1.5f;

    static BoardPreviewScene* create();
    bool init() override;
    void onEnter() override;

    JewelGame* board() const { return _board; }
    bool isGameOver() const { return _gameOver; }
    int getScore() const { return _totalScore; }
    // What the back key does (the desktop closes the program).
    void setOnBack(std::function<void()> onBack) { _onBack = std::move(onBack); }

  private:
    void _buildBackground();
    void _buildBoardBox();
    void _buildEndLine();
    void _listen();
    // Throws away the board on show (its pieces go back to the pool) and deals a new one.
    void _newGame();
    void _setupCallback();
    void _addScore(int points);
    void _addMoved();
    void _endGameNormal();
    void _playSound(const std::string& file, float delay);

    engine::Node* _content = nullptr;  // device units, scaled to the design size
    engine::Node* _actionNode = nullptr;
    engine::Scale9Sprite* _boardBox = nullptr;
    JewelGame* _board = nullptr;
    PreviewScore* _score = nullptr;
    engine::Node* _endLine = nullptr;
    MapConfig _modeConfig;
    int _totalScore = 0;
    int _moves = 0;
    bool _gameOver = false;
    std::function<void()> _onBack;
};

}  // namespace tessaro::desktop
