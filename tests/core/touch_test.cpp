/*
 * Checks who hears a touch, in what order, and for how long. Each test registers logging listeners
 * with the director's dispatcher, sends touches through the fixture, and compares the shared log
 * with the exact sequence expected. Listeners are tied either to a node, whose place in the scene
 * decides their turn, or to a fixed priority number. What a listener returns from its began
 * callback decides whether it hears the rest of that touch.
 */
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Vec2;
using tessaro::testing::EngineTest;

class Touches : public EngineTest {
  protected:
    engine::EventDispatcher& dispatcher() { return *director().getEventDispatcher(); }

    // A listener that logs "<name>:<phase>" and claims touches when told to.
    EventListenerTouchOneByOne* listen(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":moved");
        };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":ended");
        };
        return l;
    }

    Node* onStage(int z = 0) {
        Node* node = Node::create();
        scene()->addChild(node, z);
        return node;
    }

    std::vector<std::string> log;
};

TEST_F(Touches, TheNodeDrawnLastIsAskedFirstAndFixedPrioritiesFrameThem) {
    Node* below = onStage(0);
    Node* above = onStage(1);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("below", false, false), below);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("above", false, false), above);
    dispatcher().addEventListenerWithFixedPriority(listen("late", false, false), 5);
    dispatcher().addEventListenerWithFixedPriority(listen("early", false, false), -5);
    touchDown({100, 100});
    // Negative fixed priorities come before the scene's listeners and positive ones after. "above"
    // has z 1 and is asked before "below" although it was added later. Nobody claims the touch, so
    // all four are asked.
    EXPECT_EQ(
        log, (std::vector<std::string>{"early:began", "above:began", "below:began", "late:began"}));
}

TEST_F(Touches, ClaimedTouchesGoToTheClaimerAndSwallowingStopsTheRest) {
    Node* a = onStage(1);
    Node* b = onStage(0);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("a", true, false), a);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("b", false, false), b);
    touchDown({10, 10});
    touchMove({20, 10});
    touchUp({20, 10});
    // The claim alone does not hide the touch from b, which is still asked; having declined, b
    // hears neither the move nor the end.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "a:moved", "a:ended"}));

    log.clear();
    dispatcher().removeEventListenersForTarget(a);
    // Only a's listener is replaced, now with swallowing on. b's is still registered, so its
    // absence from the next log is the swallowing at work.
    dispatcher().addEventListenerWithSceneGraphPriority(listen("a", true, true), a);
    touchDown({10, 10});
    touchUp({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:ended"}));
}

TEST_F(Touches, TheGlobalSwitchAndPausedNodesHearNothing) {
    Node* node = onStage();
    dispatcher().addEventListenerWithSceneGraphPriority(listen("n", true, true), node);
    dispatcher().setEnabled(false);
    tap({10, 10});
    dispatcher().setEnabled(true);
    node->pause();
    tap({10, 10});
    EXPECT_TRUE(log.empty());
    node->resume();
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(Touches, ListenersMayBeRemovedAndAddedDuringDispatch) {
    Node* first = onStage(1);
    Node* second = onStage(0);
    auto* remover = listen("first", false, false);
    // Replaces the callback set by listen(), so that the listener list changes while a touch is
    // being handed round.
    remover->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log.push_back("first:began");
        dispatcher().removeEventListenersForTarget(second);
        dispatcher().addEventListenerWithFixedPriority(listen("added", false, false), 1);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, first);
    dispatcher().addEventListenerWithSceneGraphPriority(listen("second", false, false), second);
    touchDown({5, 5});
    // "second" is removed before its turn and is not asked. "added" has to wait for the next
    // touch, though its priority 1 would place it after the scene's listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"first:began"}));
    touchUp({5, 5});
    log.clear();
    touchDown({5, 5});
    // This touch adds another "added" listener, which again has to wait, so the name appears once
    // and not twice.
    EXPECT_EQ(log, (std::vector<std::string>{"first:began", "added:began"}));
}

TEST_F(Touches, CleanupRemovesANodesListeners) {
    Node* node = onStage();
    dispatcher().addEventListenerWithSceneGraphPriority(listen("n", true, true), node);
    // Compared as a difference, so listeners registered elsewhere do not matter.
    std::size_t before = dispatcher().getListenerCount();
    node->removeFromParent();
    EXPECT_EQ(dispatcher().getListenerCount(), before - 1);
}

}  // namespace
