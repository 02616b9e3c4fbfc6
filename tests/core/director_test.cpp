/*
 * Checks how the Director turns elapsed time into fixed steps of 1/60 s, when it draws, and what
 * it does at the end of a frame. Tests pass game time through advance() or frames(), and
 * wall-clock time through stepRealTime(), which returns how many steps it ran. Steps reach the
 * test through actions and scheduler callbacks, while drawing is seen through a renderer that
 * counts beginFrame() calls. That renderer has to be installed before the frames it should count.
 */
#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vec2;
using tessaro::testing::EngineTest;

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, AdvanceRunsWholeFramesAndCarriesTheRemainder) {
    advance(0.5f);
    // Half a second is 30 frames. The four calls below add 4 × 0.6 = 2.4 frames, so two more run
    // and 0.4 stays in hand; rounding each call by itself would give 30 or 34.
    EXPECT_EQ(director().getTotalFrames(), 30u);
    for (int i = 0; i < 4; ++i) {
        advance(0.01f);  // 0.6 of a frame each
    }
    EXPECT_EQ(director().getTotalFrames(), 32u);
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheGameButNotHandedOverTasks) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    director().stopAnimation();
    bool ran = false;
    // Handed over after the stop, so the task can run only if the scheduler still serves this
    // queue while actions stand still.
    director().getScheduler()->performInMainThread([&] { ran = true; });
    advance(1);
    EXPECT_TRUE(ran);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    director().startAnimation();
    advance(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(DirectorTest, TheAutoreleasePoolIsDrainedEveryFrame) {
    // create() leaves one reference with the autorelease pool and the RefPtr adds the second. One
    // frame drains the pool, and the node lives on through the RefPtr alone.
    engine::RefPtr<engine::Node> kept(engine::Node::create());
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    frames(1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

TEST_F(DirectorTest, ALetterboxedWindowMapsClicksToDesignPoints) {
    // A wide window: the 480 × 853 design shows at half size with bars left and right.
    director().setFrameSize(1200, 426.5f);
    // Height is the tighter side: 426.5 / 853 = 0.5. The design is then 480 × 0.5 = 240 wide,
    // which leaves (1200 - 240) / 2 = 480 for each bar.
    EXPECT_FLOAT_EQ(director().getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(director().getViewport().origin.x, 480);
    // Window y grows downwards and design y upwards, so the picture's bottom left corner is the
    // design's origin and its top right corner is (480, 853).
    EXPECT_TRUE(director().convertToGL(Vec2(480, 426.5f)).fuzzyEquals(Vec2(0, 0), 1e-3f));
    EXPECT_TRUE(director().convertToGL(Vec2(720, 0)).fuzzyEquals(Vec2(480, 853), 1e-3f));

    Vec2 got;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        got = touch->getLocation();
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    // The middle of the picture: x is (600 - 480) / 0.5 = 240 and y is (426.5 - 213.25) / 0.5 =
    // 426.5. The touch goes in as window coordinates and the listener reads design points.
    director().getEventDispatcher()->dispatchTouchBegan(0, Vec2(600, 213.25f));
    EXPECT_TRUE(got.fuzzyEquals(Vec2(240, 426.5f), 1e-3f));
}

// Counts frames and pretends to save them, so the Director's drawing decisions can be seen.
class CountingRenderer : public engine::Renderer {
  public:
    // The counter is borrowed from the test, so it has to outlive every frame drawn through this
    // renderer.
    explicit CountingRenderer(int* frames) : _frames(frames) {}
    void beginFrame() override { ++*_frames; }
    void drawTriangles(const engine::Texture2D*, const engine::Vertex*, std::size_t, const int*,
                       std::size_t, engine::BlendMode) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    // Reports success without writing a file, which leaves the frame drawn for the picture as the
    // effect to count.
    bool saveScreenshot(const std::string&) override { return true; }

  private:
    int* _frames;
};

TEST_F(DirectorTest, DrawsOnlyChangedFramesAndOnDemandOnlyForScreenshots) {
    int drawn = 0;
    director().setRenderer(std::make_unique<CountingRenderer>(&drawn));
    frames(3);
    EXPECT_EQ(drawn, 1);  // the first frame; nothing changed after it
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(engine::MoveBy::create(0.1f, Vec2(6, 0)));
    frames(10);
    EXPECT_EQ(drawn, 7);  // one per frame of the 6-frame move (the new child shows in the first)

    // From here the moving node no longer causes drawing: the count stays at 7 through ten frames,
    // and the screenshot draws the one frame it needs.
    director().setDrawsOnlyForScreenshots(true);
    node->runAction(engine::MoveBy::create(0.1f, Vec2(6, 0)));
    frames(10);
    EXPECT_EQ(drawn, 7);
    EXPECT_TRUE(director().saveScreenshot("unused.png"));
    EXPECT_EQ(drawn, 8);
}

TEST_F(DirectorTest, RealTimeRunsFixedStepsAndDrawsOncePerShownFrame) {
    int drawn = 0;
    director().setRenderer(std::make_unique<CountingRenderer>(&drawn));
    // Gets the first frame's drawing out of the way, so that the count below holds only what
    // stepRealTime() draws.
    frames(1);
    drawn = 0;
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(engine::MoveBy::create(2, Vec2(120, 0)));  // one point a step
    std::vector<float> stepLengths;
    director().getScheduler()->scheduleUpdate([&](float dt) { stepLengths.push_back(dt); }, node, 0,
                                              false);
    // Real frames as a busy desktop shows them: quick ones, slow ones, a stall (capped at 0.1 s).
    struct Stretch {
        double seconds;
        int steps;
    };
    // Time left over carries on: 0.004 + 0.004 + 0.010 = 0.018 s gives one step and leaves about
    // 0.0013, so the next 0.034 gives two. The stall counts as 0.1 s, hence six steps and not 45.
    // In all, 14 steps run in six drawing calls.
    const Stretch stretches[] = {{0.004, 0}, {0.004, 0}, {0.010, 1}, {0.034, 2}, {0.016, 1},
                                 {0.001, 0}, {0.050, 3}, {0.750, 6}, {0.0167, 1}};
    int calls = 0, total = 0;
    for (const Stretch& stretch : stretches) {
        int ran = director().stepRealTime(stretch.seconds);
        EXPECT_EQ(ran, stretch.steps) << "after " << stretch.seconds << " s";
        calls += ran > 0 ? 1 : 0;
        total += ran;
    }
    ASSERT_EQ(static_cast<int>(stepLengths.size()), total);
    for (float dt : stepLengths) {
        EXPECT_EQ(dt, engine::Director::kFrameStep);
    }
    EXPECT_NEAR(node->getPositionX(), static_cast<float>(total), 1e-3f);
    EXPECT_EQ(drawn, calls);  // several steps in one real frame draw once
    EXPECT_GT(director().secondsToNextStep(), 0.0);
    EXPECT_LE(director().secondsToNextStep(), engine::Director::kFrameStep);
    // The callback holds a reference to the local stepLengths, so it must be gone before the test
    // returns.
    director().getScheduler()->unscheduleUpdate(node);
}

TEST_F(DirectorTest, AFasterGameRunsMoreFixedStepsPerShownFrameAndDrawsEachFrameOnce) {
    int drawn = 0;
    director().setRenderer(std::make_unique<CountingRenderer>(&drawn));
    frames(1);
    int steps = 0;
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    director().getScheduler()->scheduleUpdate(
        [&](float dt) {
            EXPECT_EQ(dt, engine::Director::kFrameStep) << "every step is a step of the rules";
            ++steps;
        },
        node, 0, false);
    struct Case {
        int stepsPerFrame, frames;
        std::vector<int> stepsOfEachFrame;
    };
    // The pair {3, 2} means three steps over two shown frames, which whole steps can only share
    // out as 1, 2, 1, 2. Every case ends on a whole step (4, 6 and 8 in all), so no fraction is
    // due when the pace changes.
    const Case cases[] = {{1, 1, {1, 1, 1, 1}}, {3, 2, {1, 2, 1, 2}}, {2, 1, {2, 2, 2, 2}}};
    for (const Case& c : cases) {
        director().setStepsPerShownFrame(c.stepsPerFrame, c.frames);
        for (int expected : c.stepsOfEachFrame) {
            drawn = 0;
            steps = 0;
            // Nothing in this scene moves, so without the mark the Director would have no reason
            // to draw.
            director().markDirty();
            EXPECT_EQ(director().stepRealTime(1.0 / 60), expected)
                << c.stepsPerFrame << " in " << c.frames;
            EXPECT_EQ(steps, expected);
            EXPECT_EQ(drawn, 1);
        }
    }
    // Game seconds stay game seconds for a test or a script.
    director().setStepsPerShownFrame(2, 1);
    steps = 0;
    director().advance(0.5f);
    EXPECT_EQ(steps, 30);
    director().setStepsPerShownFrame(1, 1);
    director().getScheduler()->unscheduleUpdate(node);
}

TEST_F(DirectorTest, ReplacedScenesLeaveTheStageAtTheEndOfTheFrame) {
    // Keeps the old scene alive after the Director lets go of it, so that isRunning() can still be
    // asked below.
    engine::RefPtr<engine::Scene> first(scene());
    auto* second = engine::Scene::create();
    director().replaceScene(second);
    EXPECT_EQ(scene(), first.get());
    frames(1);
    EXPECT_EQ(scene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}

}  // namespace
