// BoxResult: the dialog that closes every game. It draws and animates one of two layouts (the
// stars of a mission, or two lines of figures for the other modes) in a won (green) or lost
// (red) form, and offers its buttons through four hooks the game screen fills.
//
//     auto* result = BoxResult::create();
//     result->startShowResult(true);                 // lost: replay, leaderboard, menu
//     result->setValue(1, "SCORE:", 1250);
//     result->setValue(2, "HIGH SCORE:", 4000);
//     result->callbackReplay = [] { ... };
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/play/ScreenMotion.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class WButtonSprite;

class BoxResult : public engine::Node {
  public:
    static BoxResult* create();
    // When the glow is not decoded yet, the dialog waits hidden this long while it is decoded
    // over the frames; everything else starts at once, as it would.
    static constexpr float kGlowWait = 5.0f / 60.0f;
    bool init() override { return Node::init(); }

    std::function<void()> callbackReplay;
    std::function<void()> callbackNextLevel;
    std::function<void()> callbackMenu;
    std::function<void()> callbackLeaderboard;

    // How the dialog's panels, stars and buttons come in; set before a layout begins.
    void setMotion(ScreenMotion motion) { _motion = motion; }
    void startShowStar(bool lost, int stars);
    void startShowResult(bool lost);
    // Line 1 or 2 of the figures: its caption and its value; anything else changes nothing.
    void setValue(int line, const std::string& caption, int value);
    // A won mission's points, under its stars (nothing in any other layout).
    void setStarScore(int score);
    engine::Label* getStarScore() const { return _starScore; }
    // What the upper panel says (after a layout has begun): a headline and a line below it.
    void setTitle(const std::string& headline, const std::string& line);
    std::string getTitle() const;

    // The back key: once the buttons take touches, it leads where the menu button leads.
    void pressBack();
    const std::vector<WButtonSprite*>& getButtons() const { return _buttons; }
    // The stars placed on their holders, left first.
    const std::vector<engine::Sprite*>& getStars() const { return _stars; }
    engine::Label* getLabel(int index) const;
    bool isLost() const { return _lost; }

  private:
    void _showFrame(bool lost);
    void _showButtons(bool lost, float firstDelay, float touchableAt, bool starLayout);
    void _playEndSound(bool starLayout);

    engine::Node* _upperPanel = nullptr;
    engine::Node* _lowerPanel = nullptr;
    engine::Label* _headline = nullptr;
    engine::Label* _titleLine = nullptr;
    engine::Label* _starScore = nullptr;
    std::map<int, engine::Label*> _labels;
    std::vector<WButtonSprite*> _buttons;
    std::vector<engine::Sprite*> _stars;
    bool _lost = false;
    bool _starLayout = false;
    ScreenMotion _motion;
};
