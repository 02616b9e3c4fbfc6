// Animation: an ordered list of sprite frames with a delay per frame and a loop count; the
// Animate action plays it on a sprite.
//
//     auto* flame = engine::Animation::create();
//     for (int i = 1; i <= 6; ++i) flame->addSpriteFrameWithFile(format("fx/red_%d.png", i));
//     flame->setDelayPerUnit(0.05f);
//     sprite->runAction(engine::RepeatForever::create(engine::Animate::create(flame)));
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0, unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole picture; a missing picture adds nothing (the loader logs it).
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the sprite shows its frame from before the animation once the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // One pass over the frames, times the loops.
    float getDuration() const;

  private:
    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
