// PreviewScore: the score plate of the board preview. The number is drawn in the game's bitmap
// number font and never jumps: every change counts from the number on show to the new score
// over kCountSeconds, so points that arrive mid-count carry on from where the count stands.
//
//     auto* score = PreviewScore::create();
//     score->setScore(120);       // counts 0 -> 120 over 0.6 s
//     score->reset();             // a new game shows 0 at once
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace tessaro::desktop {

class PreviewScore : public engine::Node {
  public:
    static constexpr float kCountSeconds = 0.6f;
    static constexpr int kCountTag = 1;

    static PreviewScore* create();
    bool init() override;

    void setScore(int score);
    void reset();
    int getScore() const { return _score; }
    int getShownScore() const { return _shown; }

  private:
    void _show(int number);

    engine::Label* _number = nullptr;  // a child
    int _score = 0;
    int _shown = 0;
};

}  // namespace tessaro::desktop
