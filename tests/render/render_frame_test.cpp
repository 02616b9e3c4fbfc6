// When frames are drawn and what drawing costs; frame animation and flips.
#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/actions/FlipX.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/OffscreenTest.h"

namespace {

using engine::Color4B;

// Moves an offscreen scene on by whole frames or by seconds, then checks what that led to. Two
// tests read counters, the director's drawn frames and the renderer's triangles: a scene in which
// nothing changes is not drawn again, and unseen nodes add no triangles. The other two step time
// across the moments where an action changes its sprite, and ask the sprite what it shows.
class FrameTest : public tessaro::testing::OffscreenTest {};

TEST_F(FrameTest, AStillSceneIsNotDrawnAgain) {
    auto* sprite =
        engine::Sprite::createWithSpriteFrame(solidFrame("a.png", Color4B(255, 0, 0, 255)));
    scene()->addChild(sprite);
    frames(1);
    auto drawn = director().getDrawnFrames();
    frames(30);
    EXPECT_EQ(director().getDrawnFrames(), drawn);

    sprite->runAction(engine::MoveBy::create(0.5f, engine::Vec2(50, 0)));
    // While the move runs every frame changes the scene, so the count has to rise by exactly ten.
    frames(10);
    EXPECT_EQ(director().getDrawnFrames(), drawn + 10);
    // Lets the move run out before the count is taken again; a move still going would keep adding
    // drawn frames.
    frames(40);
    drawn = director().getDrawnFrames();
    frames(30);
    EXPECT_EQ(director().getDrawnFrames(), drawn);
}

TEST_F(FrameTest, HiddenAndTransparentNodesCostNothing) {
    auto* frame = solidFrame("a.png", Color4B(255, 0, 0, 255));
    auto* shown = engine::Sprite::createWithSpriteFrame(frame);
    auto* hidden = engine::Sprite::createWithSpriteFrame(frame);
    auto* clear = engine::Sprite::createWithSpriteFrame(frame);
    hidden->setVisible(false);
    hidden->addChild(engine::Sprite::createWithSpriteFrame(frame));
    clear->setOpacity(0);
    for (auto* node : {shown, hidden, clear}) {
        scene()->addChild(node);
    }
    draw();
    // One quad, two triangles, for the shown sprite alone. Drawing all four would give 8, the
    // child counting through its hidden parent.
    EXPECT_EQ(renderer().getTriangleCount(), 2u);
}

TEST_F(FrameTest, AnimateShowsEachFrameInTurnAndRestoresTheOriginal) {
    // Held here: the frames outlive the autorelease pool drained by every frame.
    engine::RefPtr<engine::SpriteFrame> original = solidFrame("o.png", Color4B(9, 9, 9, 255));
    std::vector<engine::RefPtr<engine::SpriteFrame>> held{
        solidFrame("a.png", Color4B(255, 0, 0, 255)), solidFrame("b.png", Color4B(0, 255, 0, 255)),
        solidFrame("c.png", Color4B(0, 0, 255, 255))};
    std::vector<engine::SpriteFrame*> frames{held[0].get(), held[1].get(), held[2].get()};
    for (bool restore : {true, false}) {
        auto* sprite = engine::Sprite::createWithSpriteFrame(original.get());
        scene()->addChild(sprite);
        auto* animation = engine::Animation::createWithSpriteFrames(frames, 0.1f);
        animation->setRestoreOriginalFrame(restore);
        sprite->runAction(engine::Animate::create(animation));
        // The first step already counts its frame, so frame k shows from 0.1·k s.
        struct Step {
            float seconds;
            int frame;
        } steps[] = {{0.05f, 0}, {0.1f, 1}, {0.1f, 2}};
        // The clock stands at 0.05, 0.15 and 0.25 s after these steps, the middle of each frame's
        // time, so rounding cannot tip a check into the next frame.
        for (const auto& step : steps) {
            advance(step.seconds);
            EXPECT_TRUE(sprite->isFrameDisplayed(frames[static_cast<std::size_t>(step.frame)]))
                << "frame " << step.frame;
        }
        // This brings it to 0.35 s, past the 0.3 s that three frames last.
        advance(0.1f);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(sprite->isFrameDisplayed(restore ? original.get() : frames[2])) << restore;
    }
}

TEST_F(FrameTest, FlipActionsMirrorTheSprite) {
    auto* sprite =
        engine::Sprite::createWithSpriteFrame(solidFrame("a.png", Color4B(255, 0, 0, 255)));
    scene()->addChild(sprite);
    sprite->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.1f), engine::FlipX::create(true)}));
    advance(0.05f);
    EXPECT_FALSE(sprite->isFlippedX());
    // At 0.15 s the delay is over, and the flip, which takes no time, happens in that same step.
    advance(0.1f);
    EXPECT_TRUE(sprite->isFlippedX());
}

}  // namespace
