// ChooseScene: the mode choice. Classic, time and special start a game at once; mission opens
// the level select. Side doors lead to the platform's achievements and leaderboards, the
// achievement rewards and, when one is ready, the promoted game (whose dialog opens by itself
// once per run).
//
//     BaseScene::registerScreen(SCENE_TYPE_CHOOSE, {.create = [] { return ChooseScene::scene();
//     }});
#pragma once

#include "game/board/GameMode.h"
#include "game/libs/WScene.h"

namespace engine {
class Label;
}
class WButtonSprite;

class ChooseScene : public WScene {
  public:
    static constexpr float kMoveSeconds = 0.3f;

    static ChooseScene* scene();
    bool init() override;
    void onExit() override;
    void onKeyBack() override;

    void _updateRewardCount();
    engine::Label* getRewardBadge() const { return _rewardBadge; }

    // Whether the promotion dialog may still open by itself this run.
    static bool isAutoShowPending();
    // A fresh run (tests): the promotion dialog may open by itself again.
    static void resetAutoShow();

  private:
    // Sets the mode (level 1) and goes on to `screen`.
    static void startMode(GameMode mode, int screen);
    void _listenForPromotion(WButtonSprite* promotion);

    engine::Label* _rewardBadge = nullptr;
};
