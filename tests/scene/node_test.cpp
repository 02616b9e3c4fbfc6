/*
 * Builds small trees of nodes on the engine's test fixture and checks the numbers and states read
 * back: child order, transforms, cascaded colour and opacity, reset, stage hooks and pausing.
 * Nodes come from create() with no lasting owner, so a test that takes one out of the scene and
 * still needs it holds it in a RefPtr. Time moves only when a test calls advance(), which lets a
 * running action be checked at a chosen moment.
 */
#include <cstdint>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Node;
using engine::Vec2;
using tessaro::testing::EngineTest;

class Nodes : public EngineTest {};

// Reads the tags in the order getChildren() holds the children, so one comparison checks order and
// count together.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

TEST_F(Nodes, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), -1, 11);
    parent->addChild(Node::create(), 1, 12);
    parent->addChild(Node::create(), 0, 13);
    // The z orders are 1, -1, 1 and 0 for tags 10 to 13, so 11 and 13 lead, and the two at z 1
    // keep the order they were added in.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{11, 13, 10, 12}));
    // Reordering counts as a new arrival among equals.
    parent->getChildByTag(10)->setLocalZOrder(1);
    // Tag 10 was given the z order it already had, yet it now stands behind 12, so setting an
    // equal value must not be skipped as a change of nothing.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{11, 13, 12, 10}));
}

TEST_F(Nodes, TransformsPivotOnTheAnchorAndTurnClockwise) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);
    parent->addChild(child);
    // The child's right edge middle points down after a clockwise quarter turn.
    Vec2 world = child->convertToWorldSpace(Vec2(20, 5));
    // The anchor lies at (10, 5) in the child, so (20, 5) is (10, 0) away from it. A clockwise
    // quarter turn makes that (0, -10), the child's position gives (10, -10), and the parent
    // doubles it and adds 100 to both: (120, 80).
    EXPECT_TRUE(world.fuzzyEquals(Vec2(120, 80), 1e-3f)) << world.x << "," << world.y;
    EXPECT_TRUE(child->convertToNodeSpace(world).fuzzyEquals(Vec2(20, 5), 1e-3f));
    // The AR form measures from the anchor instead of the corner, so the zero vector lands on the
    // child's own position: 100 + 2 × 10 across and 100 up.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2()).fuzzyEquals(Vec2(120, 100), 1e-3f));
    // The box is in the parent's space: the quarter turn swaps 20 × 10 into 10 × 20, and the
    // parent's scale of 2 is not in it.
    engine::Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);
}

TEST_F(Nodes, NormalizedPositionFollowsTheParentsSize) {
    Node* parent = Node::create();
    parent->setContentSize({200, 100});
    Node* child = Node::create();
    parent->addChild(child);
    child->setNormalizedPosition({0.5f, 0.5f});
    EXPECT_TRUE(child->convertToWorldSpace(Vec2()).fuzzyEquals(Vec2(100, 50), 1e-4f));
    // A plain position replaces the normalized one; if the old fraction stayed in force, the child
    // would still be at (100, 50).
    child->setPosition(3, 4);
    EXPECT_TRUE(child->convertToWorldSpace(Vec2()).fuzzyEquals(Vec2(3, 4), 1e-4f));
}

TEST_F(Nodes, OpacityAndColourCascadeOnlyWhereTheParentOptsIn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    // Switching the cascade on takes effect at once for the opacity set earlier; the parent's 128
    // needs no second call.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 × 128 / 255 is about 64.25, stored as
    // 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    // The child's own colour is still white, so the product is the parent's colour unchanged.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
}

TEST_F(Nodes, ResetContentRestoresTheConstructedStateButKeepsUserData) {
    // Only the address matters here; the node hands the pointer back and the value is not read.
    int marker = 0;
    Node* node = Node::create();
    node->setUserData(&marker);
    node->setTag(5);
    node->setPosition(4, 4);
    node->setScale(3);
    node->setRotation(30);
    node->setSkewX(10);
    node->setOpacity(3);
    node->setColor({1, 2, 3});
    node->setContentSize({9, 9});
    node->setVisible(false);
    node->resetContent();
    EXPECT_EQ(node->getTag(), Node::kInvalidTag);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(node->getScale(), 1);
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_EQ(node->getSkewX(), 0);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), engine::Color3B::white());
    EXPECT_TRUE(node->getContentSize().isEmpty());
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getUserData(), &marker);
}

// create() runs init(); running it once more builds a node's parts twice (a second board, a
// second score plate), which debug builds refuse. resetContent() clears the node and may.
TEST_F(Nodes, ASecondInitOfOneNodeStopsADebugBuild) {
    Node* node = Node::create();
    // Two resets in a row come first, to show that clearing a node again is allowed where a second
    // init() is not.
    node->resetContent();
    node->resetContent();
    // The death check runs init() in a child process in debug builds, so this process goes on.
    // With NDEBUG defined the statement simply runs here and no death is expected. The parentheses
    // are escaped because the text is a regular expression.
    EXPECT_DEBUG_DEATH(node->init(), "init\\(\\) ran twice on one node");
}

// A node that overrides its stage hooks and still wants exactly the plain behaviour.
class HookedNode : public Node {
  public:
    static HookedNode* create() { return engine::makeAutoreleased<HookedNode>(); }
    void onEnter() override {
        ++entered;
        // Overriding the hook replaces the node's own work, so it has to be called by hand: the
        // inner node's count below depends on the outer one passing the entry on.
        plainOnEnter();
    }
    void onExit() override {
        ++exited;
        plainOnExit();
    }
    int entered = 0;
    int exited = 0;
};

TEST_F(Nodes, StageHooksReachChildrenAndPlainBehaviourRunsActions) {
    // Both are held here because the outer node leaves the scene before the last checks read the
    // inner one.
    engine::RefPtr<HookedNode> outer(HookedNode::create());
    engine::RefPtr<HookedNode> inner(HookedNode::create());
    outer->addChild(inner.get());
    // The action is given before the node is on the stage and starts to move it only once the node
    // has entered.
    inner->runAction(engine::MoveBy::create(0.1f, Vec2(1, 0)));
    scene()->addChild(outer.get());
    EXPECT_EQ(inner->entered, 1);
    EXPECT_TRUE(inner->isRunning());
    advance(0.2f);
    EXPECT_FLOAT_EQ(inner->getPositionX(), 1);
    outer->removeFromParentAndCleanup(false);
    EXPECT_EQ(inner->exited, 1);
    EXPECT_FALSE(inner->isRunning());
}

TEST_F(Nodes, RemovingWithoutCleanupKeepsActionsForLater) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    // Taken before the removal, since the parent's reference goes away with it and the node has to
    // live until it is added again.
    engine::RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);
    advance(1);
    // A whole second passed off the stage without moving the node, so the action was paused, not
    // running unseen.
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene()->addChild(node);
    advance(1);
    // The action still had its full second to run after the return, which carries the node all 10
    // units.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    // Unlike the removal above, this one cleans up, so the finished or waiting actions are gone
    // too.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Leaving the scene pauses a node; one that then dies must not leave its pause behind, or the
// scheduler's paused set grows with every piece a long game throws away.
TEST_F(Nodes, ANodeThatLeftTheSceneAndDiedLeavesNoPauseBehind) {
    // Kept as an integer because the pointer itself may not be used once the node has been
    // deleted.
    std::uintptr_t address = 0;
    {
        engine::RefPtr<Node> node(Node::create());
        scene()->addChild(node.get());
        node->removeFromParent();
        address = reinterpret_cast<std::uintptr_t>(node.get());
        EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isTargetPaused(node.get()));
    }
    // create() leaves a reference in the pool that outlasts the RefPtr's scope; clearing the pool
    // drops it, and only then does the node die.
    engine::AutoreleasePool::getInstance().clear();
    // The address serves as a key for the lookup and is not followed.
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isTargetPaused(
        reinterpret_cast<const void*>(address)));
}

}  // namespace
