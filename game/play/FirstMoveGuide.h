// FirstMoveGuide: the first missions' guided move. A hand drags over the swap the open quests
// most want, again and again, until the player makes a move; the moment a move starts it is
// gone, and it does not come back in that game. It draws on no random stream.
//
//     FirstMoveGuide guide;
//     guide.show(*board, *background, scale, mission.openQuests(), reducedMotion);
//     guide.hand();   // the hand while it guides, else nullptr
#pragma once

#include <map>

namespace engine {
class Node;
}
class JewelGame;

class FirstMoveGuide {
  public:
    // Puts the hand on `layer` (a node over the board) at `scale`, unless it already showed,
    // the board takes no touch or it offers no move.
    void show(JewelGame& board, engine::Node& layer, float scale,
              const std::map<int, int>& openQuests, bool reducedMotion);
    // Takes the hand away for good.
    void hide();
    engine::Node* hand() const { return _hand; }

  private:
    engine::Node* _hand = nullptr;  // a child of the layer while it guides
    bool _guided = false;           // the guide showed and the player moved
};
