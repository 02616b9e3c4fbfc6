// Animate: plays an Animation on a Sprite, frame i shown from i·delay to (i + 1)·delay of each
// loop. When it ends or is stopped and the animation asks for it, the sprite gets back the frame
// it showed before.
//
//     auto* animation = engine::Animation::createWithSpriteFrames(frames, 0.1f);
//     animation->setRestoreOriginalFrame(true);
//     sprite->runAction(engine::Animate::create(animation));
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return _animation.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Until the next frame of the animation is due.
    double quietFrom(double elapsed) const override;
    bool onlyChangesLooks() const override { return true; }

  private:
    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    int _shownIndex = -1;
};

}  // namespace engine
