/*
 * Checks timed actions against a clock the test moves by hand: the state they end in, the frame on
 * which delayed steps fire, and what happens when they are replaced, paused or removed midway. A
 * test puts nodes on the scene of EngineTest, gives them actions and then steps time, with advance
 * for seconds or frames for a count; until then nothing moves. The expected counts rest on a frame
 * of a sixtieth of a second, so 0.2 s is 12 frames.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Node;
using engine::Vec2;
using tessaro::testing::EngineTest;

class Actions : public EngineTest {
  protected:
    // The scene holds the node, so the raw pointer is good for as long as the node stays in it.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

// The action comes from a factory, so it is created when its case runs and not while the table is
// being filled.
struct EndStateCase {
    std::string name;
    std::function<engine::Action*()> make;
    std::function<void(Node*)> check;
};

// Odd durations on purpose: the last frame overshoots and the action must still land exactly.
TEST_F(Actions, EveryActionEndsExactlyInItsEndState) {
    // Relative cases count from the node's start at (5, 5): MoveBy (10, 20) ends at (15, 25), and
    // seven repeats of one unit end at x = 12. Colours start from white, so TintBy gives 255 -
    // 300, held at 0, and 255 - 55 = 200. RotateTo 350 ends at -10, since ten degrees back is
    // shorter than 350 forward, while RotateBy 720 keeps its two full turns.
    const std::vector<EndStateCase> cases = {
        {"MoveTo", [] { return engine::MoveTo::create(0.37f, Vec2(100, -40)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, -40)); }},
        {"MoveBy", [] { return engine::MoveBy::create(0.23f, Vec2(10, 20)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 25)); }},
        {"JumpTo", [] { return engine::JumpTo::create(0.41f, Vec2(50, 5), 30, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 5)); }},
        {"BezierTo",
         [] {
             // The last point is where the curve ends; the two before it only bend the path.
             return engine::BezierTo::create(0.3f, {Vec2(0, 90), Vec2(80, 90), Vec2(80, 0)});
         },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(80, 0), 1e-4f)); }},
        {"ScaleTo", [] { return engine::ScaleTo::create(0.29f, 2.5f, 0.5f); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2.5f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
         }},
        {"ScaleBy", [] { return engine::ScaleBy::create(0.1f, 3); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3); }},
        {"RotateTo the short way", [] { return engine::RotateTo::create(0.2f, 350); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10); }},
        {"RotateBy", [] { return engine::RotateBy::create(0.33f, 720); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 720); }},
        {"RotateTo in 3D", [] { return engine::RotateTo::create(0.2f, engine::Vec3(0, 90, 0)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation3D().y, 90); }},
        {"FadeOut", [] { return engine::FadeOut::create(0.27f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [] { return engine::FadeTo::create(0.27f, 128); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
        {"TintTo", [] { return engine::TintTo::create(0.19f, 10, 20, 30); },
         [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(10, 20, 30)); }},
        {"TintBy clamps", [] { return engine::TintBy::create(0.19f, -300, 0, -55); },
         [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(0, 255, 200)); }},
        {"EaseBackOut",
         [] { return engine::EaseBackOut::create(engine::MoveTo::create(0.4f, Vec2(7, 7))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 7)); }},
        {"EaseBounceOut",
         [] { return engine::EaseBounceOut::create(engine::ScaleTo::create(0.3f, 0)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 0); }},
        {"EaseExponentialIn",
         [] { return engine::EaseExponentialIn::create(engine::FadeTo::create(0.3f, 9)); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 9); }},
        {"EaseSineInOut",
         [] { return engine::EaseSineInOut::create(engine::MoveBy::create(0.3f, Vec2(-5, 0))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 5)); }},
        {"Repeat",
         [] { return engine::Repeat::create(engine::MoveBy::create(0.05f, Vec2(1, 0)), 7); },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(12, 5), 1e-4f)); }},
        {"Spawn",
         [] {
             // The move is over after 0.1 s and the fade after 0.3 s, so the shorter action must
             // hold its end state while the longer one goes on.
             return engine::Spawn::create(
                 {engine::MoveTo::create(0.1f, Vec2(1, 1)), engine::FadeOut::create(0.3f)});
         },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(1, 1));
             EXPECT_EQ(n->getOpacity(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // A start away from the origin tells a relative move from an absolute one.
        node->setPosition(5, 5);
        node->runAction(c.make());
        // One second is more than the longest case needs, which is 0.41 s.
        advance(1.0f);
        // A finished action must also have left its node, not just stopped changing it.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        c.check(node);
    }
}

TEST_F(Actions, DelayThenCallFiresOnFrameTwelve) {
    Node* node = addNode();
    unsigned long long firedOn = 0;
    // The frame being run is not yet in the total when the callback reads it: in the twelfth frame
    // the total is still 11, hence the + 1.
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f),
         engine::CallFunc::create([&] { firedOn = director().getTotalFrames() + 1; })}));
    frames(11);
    EXPECT_EQ(firedOn, 0u);
    frames(1);
    EXPECT_EQ(firedOn, 12u);
}

// A delayed step started during a frame (from another node's callback) counts its frames from
// the next one, wherever its node stands in the walk and whether it is an action or a timer:
// 0.2 s later is always 12 frames later.
TEST_F(Actions, StepsStartedDuringAFrameCountFromTheNextFrame) {
    // Says where the target stands relative to the starter when the starter's callback runs: after
    // it in the walk, before it, or out of the walk because its own action has ended.
    enum class Target { WalkedLater, WalkedEarlier, IdleThenRejoined };
    struct Case {
        const char* name;
        Target target;
        bool timer;
    } cases[] = {
        {"action on a busy node walked later", Target::WalkedLater, false},
        {"action on a busy node walked earlier", Target::WalkedEarlier, false},
        {"action on a node that went idle and rejoined", Target::IdleThenRejoined, false},
        {"timer from an action callback", Target::WalkedLater, true},
        {"timer on a node walked earlier", Target::WalkedEarlier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* starter = addNode();
        Node* target = addNode();
        // The walk follows the order in which nodes first ran an action.
        const auto keepBusy = [](Node* node) {
            node->runAction(engine::RepeatForever::create(engine::DelayTime::create(1)));
        };
        if (c.target == Target::IdleThenRejoined) {
            // The 0.05 s are over after 3 frames, so the target is already idle when the starter's
            // callback comes at 0.1 s and has to rejoin the walk in the middle of a frame.
            target->runAction(engine::DelayTime::create(0.05f));
        } else if (c.target == Target::WalkedEarlier) {
            // Started before the starter's own action, this puts the target ahead of it in the
            // walk.
            keepBusy(target);
        }
        // The callbacks write to these locals by reference. Both delays together take 0.3 s, so
        // the one-second advance below runs them out before the locals go out of scope.
        unsigned long long startedOn = 0, firedOn = 0;
        const auto fire = [&] { firedOn = director().getTotalFrames(); };
        starter->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::CallFunc::create([&, target, c] {
                 startedOn = director().getTotalFrames();
                 if (c.timer) {
                     target->scheduleOnce([&](float) { fire(); }, 0.2f, "late");
                 } else {
                     target->runAction(engine::Sequence::create(
                         {engine::DelayTime::create(0.2f), engine::CallFunc::create(fire)}));
                 }
             })}));
        if (c.target == Target::WalkedLater) {
            // Here the starter already has its action, so the target joins the walk behind it.
            keepBusy(target);
        }
        advance(1);
        // Without this check a callback that never ran would leave both counters at 0. If only the
        // second one fails to come, the unsigned difference wraps to a huge number and the next
        // check fails.
        ASSERT_GT(startedOn, 0u);
        EXPECT_EQ(firedOn - startedOn, 12u);
        // The endless action of keepBusy would otherwise keep its node in the walk during the
        // following cases.
        starter->removeFromParent();
        target->removeFromParent();
    }
}

TEST_F(Actions, InstantsInARowAllRunInOneFrame) {
    Node* node = addNode();
    std::vector<int> order;
    node->runAction(engine::Sequence::create(
        {engine::CallFunc::create([&] { order.push_back(1); }), engine::Hide::create(),
         engine::CallFunc::create([&] { order.push_back(2); })}));
    // Instant actions take no time, so the sequence must run through all three steps in this one
    // frame and not spend a frame on each.
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(Actions, RepeatForeverKeepsItsPeriod) {
    Node* node = addNode();
    int ticks = 0;
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(0.25f), engine::CallFunc::create([&] { ++ticks; })})));
    advance(10.0f);
    // Ten seconds hold 40 periods of 15 frames. Losing a single frame per round would make the
    // period 16 frames and leave only 37 ticks of the 600 frames.
    EXPECT_EQ(ticks, 40);
}

TEST_F(Actions, ANewActionUnderATagStopsTheOldOne) {
    Node* node = addNode();
    bool oldFired = false;
    bool newFired = false;
    node->runTaggedAction(
        7, engine::Sequence::create({engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create([&] { oldFired = true; })}));
    // Ten frames are a sixth of a second, so the first action is still waiting when the second
    // takes over its tag.
    frames(10);
    node->runTaggedAction(
        7, engine::Sequence::create({engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create([&] { newFired = true; })}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Long enough for both delays, so the old callback would have fired by now had its action
    // survived.
    advance(1);
    EXPECT_FALSE(oldFired);
    EXPECT_TRUE(newFired);
}

TEST_F(Actions, CallbacksMayRemoveNodesAndStopActionsMidUpdate) {
    Node* a = addNode();
    Node* b = addNode();
    // Keeps a alive after it leaves the scene, so that its parent and its action count can still
    // be read below.
    engine::RefPtr<Node> watchA(a);
    bool bFinished = false;
    // a is stepped first; its step removes a itself with cleanup and stops everything b runs, in
    // the same frame.
    a->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::CallFunc::create([&] {
             // The callback of b is due in this same frame, so stopping b must take effect at once
             // and not from the next frame on.
             b->stopAllActions();
             a->removeFromParent();
         }),
         engine::CallFunc::create([] { FAIL() << "ran after its node was cleaned up"; })}));
    b->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { bFinished = true; })}));
    advance(0.5f);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(bFinished);
    // The node a has already left the scene, so once b removes itself no child remains.
    b->runAction(engine::RemoveSelf::create());
    advance(0.1f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(Actions, PausingASubtreeFreezesItAndResumeContinues) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    child->runAction(engine::MoveBy::create(1, Vec2(0, 60)));
    advance(0.5f);
    for (Node* n : {parent, child}) {
        n->pause();
    }
    // Ten times what is left of the moves: if the pause did not hold, both would be at 60 by now.
    advance(5);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 30);
    EXPECT_FLOAT_EQ(child->getPositionY(), 30);
    for (Node* n : {parent, child}) {
        n->resume();
    }
    advance(0.25f);
    // Half of the move gave 30, and a quarter second at 60 units per second adds 15. The paused
    // time counts for nothing.
    EXPECT_FLOAT_EQ(parent->getPositionX(), 45);
    EXPECT_FLOAT_EQ(child->getPositionY(), 45);
}

TEST_F(Actions, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* node = Node::create();
    node->runAction(engine::MoveBy::create(0.5f, Vec2(10, 0)));
    // Twice the length of the move, so an action that ran off stage would already be finished.
    advance(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene()->addChild(node);
    // The move starts from its beginning once the node is in the scene, with no credit for the
    // second spent waiting.
    advance(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

}  // namespace
