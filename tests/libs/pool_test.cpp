/*
 * Checks how widgets travel through the pool: made or taken out, changed by a screen, given back
 * by addObject, removeObject or cleanObject, then handed out again. Reuse is proved by comparing
 * pointers, so tests first drain the kinds they count or compare; an older object still waiting
 * would be handed out first and spoil the result. Two parameterised suites repeat one body over
 * the kinds of widget and over the kinds of tree root. The last test reads the log instead, since
 * a destroyed widget leaves nothing to inspect.
 */
#include <functional>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WPoolManager.h"
#include "game/libs/WProgressTimer.h"
#include "game/libs/WScene.h"
#include "game/libs/WSprite.h"
#include "tests/libs/WidgetTest.h"

namespace {

using tessaro::testing::WidgetTest;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adds nothing to the fixture; it names the suite and is the shared base of the two parameterised
// fixtures below.
class PoolTest : public WidgetTest {};

// With the list drained, a count of 1 can only be this sprite. Were the second call accepted, two
// later users would be handed the same node.
TEST_F(PoolTest, AnObjectGivenBackTwiceIsListedOnce) {
    drain(WPoolManager::kSprite);
    WSprite* sprite = WSprite::create("");
    EXPECT_TRUE(pool().addObject(sprite));
    EXPECT_FALSE(pool().addObject(sprite));
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kSprite), 1u);
}

// A refused give-back changes nothing: no retagging, no inner sprite handed out while the bar
// that holds it waits, and every node waits in one list only.
TEST_F(PoolTest, ARefusedGiveBackLeavesEverythingAsItWas) {
    // The bar takes part in the sprite list through its inner sprite, so the zero counts below
    // mean something only if that list starts empty too.
    drain(WPoolManager::kSprite);
    drain(WPoolManager::kButton);
    drain(WPoolManager::kProgressTimer);

    WProgressTimer* bar = WProgressTimer::create(picture("pool_twice.png", 40, 8));
    ASSERT_TRUE(pool().addObject(bar));
    // Read after the first give-back, because that reset gives up the inner sprite and takes one
    // again. This is the sprite the waiting bar holds, and the refused call must not touch it.
    engine::Sprite* held = bar->getSprite();
    EXPECT_FALSE(pool().addObject(bar));
    EXPECT_EQ(bar->getSprite(), held);
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kSprite), 0u);
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kProgressTimer), 1u);
    // The sprite list is empty here, so a new sprite has to be made. Getting the held one would
    // mean that it had two owners, the bar and the caller.
    EXPECT_NE(pool().getObject(WPoolManager::kSprite), held);

    // A waiting button given back again as a sprite (which it also is) stays a button.
    auto* button = static_cast<WButtonSprite*>(pool().getObject(WPoolManager::kButton));
    ASSERT_TRUE(pool().addObject(button));
    // The kind named by the caller does not override the one the button already waits under;
    // otherwise it would stand in two lists and could be handed out twice.
    EXPECT_FALSE(pool().addObject(button, WPoolManager::kSprite));
    EXPECT_EQ(WPoolManager::kindOf(button), WPoolManager::kButton);
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kSprite), 0u);
    EXPECT_EQ(pool().getObject(WPoolManager::kButton), button);
}

// The list works as a queue: given back as first, second, they come out as first, second. The
// third request finds the list empty and gets a new node, already marked with its kind, instead of
// null.
TEST_F(PoolTest, TheEarliestGivenBackIsTakenFirst) {
    drain(WPoolManager::kSprite);
    engine::Node* first = pool().getObject(WPoolManager::kSprite);
    engine::Node* second = pool().getObject(WPoolManager::kSprite);
    pool().addObject(first);
    pool().addObject(second);

    EXPECT_EQ(pool().getObject(WPoolManager::kSprite), first);
    EXPECT_EQ(pool().getObject(WPoolManager::kSprite), second);
    engine::Node* fresh = pool().getObject(WPoolManager::kSprite);
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_EQ(WPoolManager::kindOf(fresh), WPoolManager::kSprite);
}

// An unknown kind yields null on taking and false on giving back. A node without a kind is refused
// whether the caller names no kind, an unknown one or a real one.
TEST_F(PoolTest, RefusesWhatIsNotAPoolObject) {
    EXPECT_EQ(pool().getObject("effectsprite"), nullptr);
    EXPECT_FALSE(pool().addObject(nullptr));
    EXPECT_FALSE(pool().addObject(engine::Node::create()));
    EXPECT_FALSE(pool().addObject(engine::Node::create(), "cellsprite"));
    // A plain node named as a sprite would be reset as one.
    engine::Node* plain = engine::Node::create();
    EXPECT_FALSE(pool().addObject(plain, WPoolManager::kSprite));
    // The refused call must not leave a mark either, or a later give-back without a named kind
    // could accept the node.
    EXPECT_EQ(WPoolManager::kindOf(plain), "");
}

// One row of the reset test: a kind and the way to make an object of it. The maker is passed the
// running fixture, which none of the present rows uses.
struct KindCase {
    const char* kind;
    std::function<engine::Node*(WidgetTest&)> make;
};

// Runs the reset test once for each KindCase, on top of the pool fixture.
class PoolResetTest : public PoolTest, public ::testing::WithParamInterface<KindCase> {};

// Whatever a screen did to an object, the next user gets it as if new.
TEST_P(PoolResetTest, AReusedObjectComesBackNeutral) {
    const std::string kind = GetParam().kind;
    drain(kind);
    engine::Node* node = GetParam().make(*this);
    auto* parent = engine::Node::create();
    // The size matters for the last check: a node placed in the middle of this parent would report
    // (50, 50) instead of (0, 0).
    parent->setContentSize(engine::Size(100, 100));
    scene()->addChild(parent);
    // Sets z-order 5 and tag 7, so that both differ from the neutral values expected after the
    // reset.
    parent->addChild(node, 5, 7);
    node->setPosition(10, 20);
    node->setRotation(30);
    node->setScale(2);
    node->setOpacity(100);
    node->setColor(engine::Color3B(255, 0, 0));
    node->setUserObject(engine::Node::create());
    // A repeating action never ends by itself, so a count of zero later proves that the reset
    // stopped it.
    node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
    node->schedule([](float) {}, 0.1f, "tick");
    // A label's children are its own letters, so for that kind none is added here and the count is
    // not checked below.
    if (kind != WPoolManager::kLabel) {
        node->addChild(engine::Node::create());
    }

    ASSERT_TRUE(pool().addObject(node));
    EXPECT_EQ(node->getParent(), nullptr);
    // Stops the test if another object comes out, since the checks that follow would then look at
    // a node that is still waiting.
    ASSERT_EQ(pool().getObject(kind), node);

    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getName(), kind);
    if (kind != WPoolManager::kProgressTimer) {  // a bar's reset leaves its tag alone
        EXPECT_EQ(node->getTag(), engine::Node::kInvalidTag);
    }
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_EQ(node->getScale(), 1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), engine::Color3B::white());
    EXPECT_EQ(node->getLocalZOrder(), 0);
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(node->getUserObject(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    if (kind != WPoolManager::kLabel) {
        EXPECT_EQ(node->getChildrenCount(), 0u);
    }
    // A reused node stands where a new one would: at its position, not mid-parent.
    parent->addChild(node);
    // The anchor's world position covers what was not read directly: the earlier position (10, 20)
    // has to be gone.
    EXPECT_EQ(node->convertToWorldSpaceAR(engine::Vec2()), engine::Vec2(0, 0));
}

// The kind also becomes the end of the test's name, so each has to be unique and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PoolResetTest,
    ::testing::Values(
        KindCase{WPoolManager::kSprite,
                 [](WidgetTest&) -> engine::Node* { return WSprite::create(""); }},
        KindCase{WPoolManager::kButton,
                 [](WidgetTest&) -> engine::Node* { return WButtonSprite::create("", ""); }},
        KindCase{WPoolManager::kProgressTimer,
                 [](WidgetTest&) -> engine::Node* { return WProgressTimer::create(""); }},
        KindCase{WPoolManager::kLabel,
                 [](WidgetTest&) -> engine::Node* {
                     return WLabel::createWithTTF("hello", kFont, 20);
                 }}),
    [](const auto& param) { return std::string(param.param.kind); });

TEST_F(PoolTest, ASpriteComesBackWithoutItsTouchAndPicture) {
    drain(WPoolManager::kSprite);
    WSprite* sprite = WSprite::create(picture("pool_reset.png", 30, 20));
    sprite->setOnTouchFunc([] {});
    sprite->registerTouch();
    sprite->enableOneClick(true);
    sprite->enableTouch(false);
    sprite->setRect(engine::Rect(0, 0, 5, 5));
    sprite->setFlippedX(true);
    sprite->setAutomaticRotate(true);
    sprite->removeObject();
    EXPECT_TRUE(sprite->getInArrayPool());

    // create draws on the waiting list, so the only sprite in it comes back, and its waiting flag
    // has to be cleared on the way out.
    ASSERT_EQ(WSprite::create(""), sprite);
    EXPECT_FALSE(sprite->getInArrayPool());
    EXPECT_FALSE(sprite->getFunction());
    EXPECT_FALSE(sprite->isRegisteredTouch());
    EXPECT_FALSE(sprite->isOneClick());
    EXPECT_TRUE(sprite->isTouchEnabled());
    EXPECT_FALSE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isAutomaticRotate());
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getimageNameNow(), "");
    EXPECT_EQ(sprite->getRect(), engine::Rect());
}

// Unlike a plain sprite, which comes back unregistered, a button has to listen for touches again
// even though it was unregistered before being given back. Its base scale must also return from
// 0.5 to 1, not just its current scale.
TEST_F(PoolTest, AButtonComesBackAsNewAndListening) {
    drain(WPoolManager::kButton);
    WButtonSprite* button = WButtonSprite::create(picture("pool_button.png", 30, 20), "");
    button->setEffect(3, 2.0f);
    button->setScale(0.5f);
    button->enableChangeFrame(false);
    button->unregisterTouch();
    button->removeObject();

    ASSERT_EQ(WButtonSprite::create("", ""), button);
    EXPECT_EQ(button->getEffect(), 0);
    EXPECT_EQ(button->getEffectFactor(), 1.0f);
    EXPECT_EQ(button->getBaseScale(), 1.0f);
    EXPECT_EQ(button->getNormalFrameName(), "");
    EXPECT_EQ(button->getPressedFrameName(), "");
    EXPECT_TRUE(button->isFrameFirst());
    EXPECT_TRUE(button->isRegisteredTouch());
}

TEST_F(PoolTest, AProgressBarGivesBackItsSpriteAndGetsAFreshOne) {
    // Any other waiting sprite would be older than the bar's own and, with the earliest taken
    // first, would end up in the bar and break the pointer check.
    drain(WPoolManager::kSprite);
    drain(WPoolManager::kProgressTimer);
    WProgressTimer* bar = WProgressTimer::create(picture("pool_bar.png", 40, 8));
    engine::Sprite* inner = bar->getSprite();

    ASSERT_TRUE(pool().addObject(bar));
    // The old sprite went back, and the fresh one was taken: it is the one that went back.
    ASSERT_NE(bar->getSprite(), nullptr);
    EXPECT_EQ(bar->getSprite(), inner);
    EXPECT_EQ(static_cast<WSprite*>(bar->getSprite())->getimageNameNow(), "");
    // The count went from 0 to 1 when the old sprite was given back and to 0 again when the bar
    // took it.
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kSprite), 0u);
}

TEST_F(PoolTest, ALabelComesBackEmptyAndPlain) {
    drain(WPoolManager::kLabel);
    WLabel* label = WLabel::createWithTTF("score", kFont, 20);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    pool().addObject(label);

    ASSERT_EQ(pool().getObject(WPoolManager::kLabel), label);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getOutlineSize(), 0);
}

// One row of the tree test. The expected value is both what cleanObject returns and whether the
// root itself ends up in the sprite list.
struct CleanCase {
    const char* name;
    bool rootPooled;
    bool includeSelf;
    bool expected;
};

class PoolCleanTest : public PoolTest, public ::testing::WithParamInterface<CleanCase> {};

// A screen holding a button that holds a label: all pooled nodes go back, a label's own
// children are never visited, the rest is removed, and the root leaves its parent.
TEST_P(PoolCleanTest, GivesBackEveryPooledNodeOfATree) {
    const CleanCase& c = GetParam();
    for (const char* kind : {WPoolManager::kSprite, WPoolManager::kButton, WPoolManager::kLabel}) {
        drain(kind);
    }
    // The reference keeps the root alive once it has left the scene, so the checks at the end can
    // still read it. The cast gives both branches one pointer type.
    engine::RefPtr<engine::Node> root(c.rootPooled ? static_cast<engine::Node*>(WSprite::create(""))
                                                   : WScene::create());
    scene()->addChild(root.get());
    root->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
    WButtonSprite* button = WButtonSprite::create("", "");
    root->addChild(button);
    WLabel* label = WLabel::createWithTTF("7", kFont, 20);
    button->addChild(label);
    label->addChild(WSprite::create(""));  // stands for a label's own letters
    auto* plain = engine::Node::create();
    root->addChild(plain);
    WSprite* deep = WSprite::create("");
    plain->addChild(deep);

    EXPECT_EQ(pool().cleanObject(root.get(), c.includeSelf, true), c.expected);

    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kButton), 1u);
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kLabel), 1u);
    // Counts the deep sprite, plus the root when it was given back: 1 or 2. The sprite under the
    // label must not appear, or the counts would be 2 or 3.
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kSprite), c.expected ? 2u : 1u);
    // Given back deepest first, so the deepest is reused first.
    EXPECT_EQ(pool().getObject(WPoolManager::kSprite), deep);
    // The plain node belongs to no list, yet it is detached like the rest after its pooled child
    // has been taken out.
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // Reset or cleaned up, nothing of the root keeps running.
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

// Only a pooled root cleaned together with itself reports true. For a plain screen the includeSelf
// flag changes none of the results checked here.
INSTANTIATE_TEST_SUITE_P(Roots, PoolCleanTest,
                         ::testing::Values(CleanCase{"PlainScreenWithSelf", false, true, false},
                                           CleanCase{"PlainScreenWithoutSelf", false, false, false},
                                           CleanCase{"PooledRootWithSelf", true, true, true},
                                           CleanCase{"PooledRootWithoutSelf", true, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// A plain sprite animating under a pooled one (the loading screen's flask on its background)
// must not wait in the pool with it, running and holding its pictures.
TEST_F(PoolTest, APooledSpriteLetsGoOfWhatNoPoolTakesBack) {
    drain(WPoolManager::kSprite);
    WScene* screen = WScene::create();
    scene()->addChild(screen);
    WSprite* background = WSprite::create("");
    screen->addChild(background);
    // No pool keeps this sprite, so the reference held here is what lets the test inspect it after
    // it has been dropped.
    engine::RefPtr<engine::Sprite> flask(engine::Sprite::create());
    background->addChild(flask.get());
    flask->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));

    pool().cleanObject(screen, true, true);

    EXPECT_EQ(pool().getObject(WPoolManager::kSprite), background);
    EXPECT_EQ(background->getChildrenCount(), 0u);
    EXPECT_EQ(flask->getParent(), nullptr);
    // Being detached is not enough: the endless action has to be stopped as well.
    EXPECT_EQ(flask->getNumberOfRunningActions(), 0u);
}

// clearObject empties the screen but leaves it attached, whereas cleanObject takes the root off
// its parent even when includeSelf is false.
TEST_F(PoolTest, ChildrenOnlyCleaningKeepsTheContainerInPlace) {
    drain(WPoolManager::kSprite);
    WScene* screen = WScene::create();
    scene()->addChild(screen);
    screen->addChild(WSprite::create(""));
    screen->addChild(engine::Node::create());

    screen->clearObject();
    EXPECT_EQ(screen->getParent(), scene());
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_EQ(pool().getWaitingCount(WPoolManager::kSprite), 1u);
}

TEST_F(PoolTest, DebugLineCountsEveryList) {
    for (const char* kind : {WPoolManager::kSprite, WPoolManager::kButton,
                             WPoolManager::kProgressTimer, WPoolManager::kLabel}) {
        drain(kind);
    }
    pool().preload(WPoolManager::kSprite, 3);
    pool().preload(WPoolManager::kLabel, 2);
    // An unknown kind is ignored without adding anything, so its column in the line below stays at
    // 0.
    pool().preload("fruitsprite", 4);
    EXPECT_EQ(pool().getDebug(), "s: 3, b: 0, eff: 0, cell: 0, fruit: 0, progress: 0, wlabel: 2");
}

TEST_F(PoolTest, PooledObjectsAreNeverDestroyed) {
    engine::LogCapture log;
    {
        WSprite* sprite = WSprite::create("");
        scene()->addChild(sprite);
        sprite->removeFromParent();
        WLabel::createWithTTF("gone?", kFont, 20);
        // Drops the references still pending for the sprite and the label. Neither has a parent
        // now, so their silence in the log shows that something else still holds them.
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_FALSE(log.contains("sprite delete"));
    EXPECT_FALSE(log.contains("label delete"));

    // Made outside the pool, they are really destroyed, and say so.
    engine::makeAutoreleased<WSprite>();
    engine::makeAutoreleased<WLabel>();
    engine::AutoreleasePool::getInstance().clear();
    // This half proves that the messages do get logged, which gives the silence above its meaning.
    // A count of exactly 1 also shows that the earlier pair is still alive.
    EXPECT_EQ(log.count("sprite delete"), 1);
    EXPECT_EQ(log.count("label delete"), 1);
}

}  // namespace
