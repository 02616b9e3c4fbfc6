// HomeScene: the first screen after loading and the hub of the game: play leads to the mode
// choice; settings, achievements, help and credits open their dialogs; a fold-out group also
// reaches the platform's own achievements and leaderboards; the new-game button fades in only
// when a promotion is ready. Built afresh on every entry, folded, with the badge recomputed.
//
//     BaseScene::registerScreen(SCENE_TYPE_HOME,
//         {.create = [] { return HomeScene::scene(); },
//          .startEffect = [](WScene* s, float d) { static_cast<HomeScene*>(s)->startEffect(d); }});
#pragma once

#include <array>
#include <map>
#include <string>

#include "game/libs/WScene.h"

namespace engine {
class Label;
}
class WButtonSprite;
class WSprite;

class HomeScene : public WScene {
  public:
    static constexpr float kFoldSeconds = 0.15f;
    static constexpr float kFoldStep = 110;
    static constexpr int kFolded = 1;
    static constexpr int kUnfolded = 2;

    static HomeScene* scene();
    bool init() override;
    void onExit() override;
    void onKeyBack() override;

    // The entrance: each element slides back into its place after its own delay.
    void startEffect(float delay);
    void _updateRewardCount();

    // Folds the group out or in, unless its last fold is still turning.
    void toggleFold();
    bool isFolded() const;
    engine::Node* getNamed(const std::string& name) const;
    engine::Label* getRewardBadge() const { return _rewardBadge; }
    // "Press back again to quit": shown by a first back key, for as long as a second one quits.
    engine::Label* getQuitNotice() const { return _quitNotice; }
    static constexpr float kQuitWindowSeconds = 2;
    // The fold-out buttons: achievements, leaderboard, credits, help.
    const std::array<WButtonSprite*, 4>& getFoldButtons() const { return _fold; }

  private:
    void _buildButtons(WSprite* background);
    void _listenForPromotion();
    void _askForASecondBack();

    std::map<std::string, engine::Node*> _named;  // children of the background
    engine::Label* _rewardBadge = nullptr;
    engine::Label* _quitNotice = nullptr;
    WSprite* _plusIcon = nullptr;
    std::array<WButtonSprite*, 4> _fold{};
};
