// SelectTargetScene: the level select, a paged grid of every mission with its stars and locks
// and the star total in the header. Missions up to the furthest one reached are open; the page
// shown first is the one holding it.
//
//     BaseScene::registerScreen(SCENE_TYPE_SELECT_TARGET,
//                               {.create = [] { return SelectTargetScene::scene(); }});
#pragma once

#include <string>

#include "game/libs/WScene.h"

namespace engine {
class Label;
class PageView;
}  // namespace engine

class SelectTargetScene : public WScene {
  public:
    static constexpr float kRowHeight = 220;
    static constexpr int kColumns = 3;
    static constexpr float kIndicatorHeight = 50;

    static SelectTargetScene* scene();
    bool init() override;
    void onKeyBack() override;

    // "collected/total": the collected stars padded with "0" to the total's length.
    static std::string starText(int collected, int total);
    // The page holding the mission, counting from 0.
    static int pageOf(int level, int perPage);

    engine::PageView* getPageView() const { return _pages; }
    engine::Label* getStarLabel() const { return _stars; }
    int getPerPage() const { return _perPage; }

  private:
    engine::Node* _missionButton(int level, bool open, int stars);

    engine::PageView* _pages = nullptr;  // children
    engine::Label* _stars = nullptr;
    int _perPage = 0;
};
