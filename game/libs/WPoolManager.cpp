#include "game/libs/WPoolManager.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WLabel.h"
#include "game/libs/WProgressTimer.h"
#include "game/libs/WSprite.h"

namespace {

// The kind tags: the address of one of these markers sits in a pooled node's user-data slot.
struct KindMarker {
    const char* name;
};
constexpr std::array<KindMarker, 4> kMarkers{{{WPoolManager::kSprite},
                                              {WPoolManager::kButton},
                                              {WPoolManager::kProgressTimer},
                                              {WPoolManager::kLabel}}};

// Compares text, as callers may pass any string; the name in the marker found is then one of the
// constants and can be compared by address.
const KindMarker* markerFor(const std::string& kind) {
    for (const KindMarker& marker : kMarkers) {
        if (kind == marker.name) {
            return &marker;
        }
    }
    return nullptr;
}

}  // namespace

WPoolManager* WPoolManager::getInstance() {
    // Lives as long as the process: pooled nodes may be released while statics are torn down.
    static WPoolManager* instance = new WPoolManager();
    return instance;
}

const char* WPoolManager::_kindName(const engine::Node* node) {
    if (!node || !node->getUserData()) {
        return nullptr;
    }
    // The slot's pointer is only compared, not followed, so a node whose user data is something
    // else simply has no kind.
    for (const KindMarker& marker : kMarkers) {
        if (node->getUserData() == &marker) {
            return marker.name;
        }
    }
    return nullptr;
}

std::string WPoolManager::kindOf(const engine::Node* node) {
    const char* name = _kindName(node);
    return name ? name : "";
}

void WPoolManager::resetPlacement(engine::Node* node) {
    node->setOpacity(255);
    // The stored fraction is neutral, but the node places itself by its position, as a freshly
    // made one does, not in the middle of its next parent.
    node->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    // This has to follow the normalized position, so that the plain position is the one in force.
    node->setPosition(engine::Vec2(0, 0));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setRotation(0);
    node->setScale(1);
    node->setColor(engine::Color3B::white());
    node->setLocalZOrder(0);
}

// An unknown kind leaves the slot, and so any earlier tag, as it was.
void WPoolManager::_tag(engine::Node* node, const std::string& kind) {
    if (const KindMarker* marker = markerFor(kind)) {
        node->setUserData(const_cast<KindMarker*>(marker));
    }
}

bool WPoolManager::_isLabel(const engine::Node* node) {
    // Plain engine labels count too, although they carry no pool tag; a null node is not a label.
    return _kindName(node) == kLabel || dynamic_cast<const engine::Label*>(node) != nullptr;
}

// Checks the real class, because the reset later uses a static_cast chosen by the tag alone. An
// unknown kind fits nothing.
bool WPoolManager::_fitsKind(const engine::Node* node, const std::string& kind) {
    if (kind == kSprite) {
        return dynamic_cast<const WSprite*>(node) != nullptr;
    }
    if (kind == kButton) {
        return dynamic_cast<const WButtonSprite*>(node) != nullptr;
    }
    if (kind == kProgressTimer) {
        return dynamic_cast<const WProgressTimer*>(node) != nullptr;
    }
    return kind == kLabel && dynamic_cast<const WLabel*>(node) != nullptr;
}

void WPoolManager::_keepAlive(engine::Node* node) {
    // A node already held keeps its entry, so calling this again for the same node adds nothing.
    _keptAlive.try_emplace(node, node);
}

engine::Node* WPoolManager::_makeObject(const std::string& kind) {
    engine::Node* node = nullptr;
    if (kind == kSprite) {
        node = engine::makeAutoreleased<WSprite>();
    } else if (kind == kButton) {
        node = engine::makeAutoreleased<WButtonSprite>();
    } else if (kind == kProgressTimer) {
        node = engine::makeAutoreleased<WProgressTimer>();
    } else if (kind == kLabel) {
        node = engine::makeAutoreleased<WLabel>();
    }
    if (node) {
        // Tagged and kept alive but not listed: the node is in use until addObject takes it.
        _tag(node, kind);
        _keepAlive(node);
    }
    return node;
}

void WPoolManager::preload(const std::string& kind, int count) {
    if (!markerFor(kind)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Going through addObject gives a new node the same reset and bookkeeping as one given
        // back. A count of zero or less makes nothing.
        addObject(_makeObject(kind), kind);
    }
}

engine::Node* WPoolManager::getObject(const std::string& kind) {
    auto& list = _lists[kind];
    if (list.empty()) {
        engine::Node* made = _makeObject(kind);
        if (made) {
            made->setName(kind);
        }
        return made;
    }
    // This reference holds the node while its list entry is removed.
    engine::RefPtr<engine::Node> node = list.front();
    list.pop_front();
    // Must go together with the pop, or the node would be refused when it is next given back.
    _waiting.erase(node.get());
    // The node was reset when it came in; doing it again drops whatever was changed on it while it
    // waited.
    cleanAndResetContent(node.get());
    if (!_isLabel(node.get())) {
        node->removeAllChildrenWithCleanup(false);
    }
    // The reset hides the node, so it has to be shown again here.
    node->setVisible(true);
    node->setName(kind);
    // The extra reference outlives the local one and is released by the autorelease pool, so the
    // caller must retain the node or add it to a parent to rely on it.
    node->retain();
    node->autorelease();
    return node.get();
}

bool WPoolManager::addObject(engine::Node* node, const std::string& kind) {
    // A node waits in one list only, and a refused give-back changes nothing: no new tag, no
    // inner sprite handed out while the bar that holds it waits.
    if (!node || _waiting.contains(node)) {
        return false;
    }
    if (!kind.empty() && markerFor(kind) && !_fitsKind(node, kind)) {
        // Its reset would treat it as a class it is not.
        engine::log("WPoolManager: a node that is not a %s cannot be pooled as one", kind.c_str());
        return false;
    }
    // An unknown kind name gets this far but changes no tag, so the node's existing tag decides
    // the list.
    if (!kind.empty()) {
        _tag(node, kind);
    }
    const char* resolved = _kindName(node);
    if (!resolved) {
        return false;
    }
    // Marked before any nested work, so a second give-back of this node from within the steps
    // below is refused.
    _waiting.insert(node);
    if (resolved == kProgressTimer) {
        // The inner sprite goes back before the reset below gives the bar a different one. A bar
        // without a sprite passes null, which is refused.
        addObject(static_cast<WProgressTimer*>(node)->getSprite());
    }
    _keepAlive(node);
    _lists[resolved].emplace_back(node);
    // Comes last because it takes the node off its parent, which may have held the only other
    // reference.
    cleanAndResetContent(node);
    return true;
}

void WPoolManager::cleanAndResetContent(engine::Node* node) {
    if (!node) {
        return;
    }
    engine::RefPtr<engine::Node> hold(node);
    node->stopAllActions();
    node->unscheduleAllCallbacks();
    node->setVisible(false);
    node->setUserObject(nullptr);
    const char* kind = _kindName(node);
    if (kind == kSprite) {
        static_cast<WSprite*>(node)->_resetPoolContent();
        // What is still under it is no pool's (those were taken back first): a plain sprite with
        // its animation would otherwise wait with it, holding its pictures for the whole run.
        node->removeAllChildrenWithCleanup(true);
    } else if (kind == kButton) {
        static_cast<WButtonSprite*>(node)->_resetPoolContent();
    } else if (kind == kProgressTimer) {
        static_cast<WProgressTimer*>(node)->_resetPoolContent();
    } else if (kind == kLabel) {
        static_cast<WLabel*>(node)->_resetPoolContent();
    } else {
        node->removeFromParentAndCleanup(true);
        return;
    }
    node->removeFromParentAndCleanup(false);
}

void WPoolManager::cleanAllChildrent(engine::Node* node, const std::string& name, bool cleanup) {
    (void)name;  // removing children needs no name
    if (node && !_isLabel(node)) {
        node->removeAllChildrenWithCleanup(cleanup);
    }
}

void WPoolManager::getChildrenInPool(engine::Node* node, std::vector<engine::Node*>& out) const {
    if (!node) {
        return;
    }
    // Starts from the children, so the node itself is not reported.
    std::deque<engine::Node*> queue(node->getChildren().begin(), node->getChildren().end());
    while (!queue.empty()) {
        engine::Node* visited = queue.front();
        queue.pop_front();
        const char* kind = _kindName(visited);
        if (kind) {
            out.push_back(visited);
        }
        // Untagged nodes are not reported but are still searched, as pooled ones may sit deeper
        // inside them.
        if (kind != kLabel) {
            const auto& children = visited->getChildren();
            queue.insert(queue.end(), children.begin(), children.end());
        }
    }
}

bool WPoolManager::cleanObject(engine::Node* node, bool includeSelf, bool detach) {
    if (!node) {
        return false;
    }
    engine::RefPtr<engine::Node> hold(node);
    std::vector<engine::Node*> collected;
    getChildrenInPool(node, collected);
    bool selfPooled = includeSelf && _kindName(node) != nullptr;
    if (selfPooled) {
        collected.insert(collected.begin(), node);
    }
    // Every collected node stays alive: it is either kept by the pool or still in the tree.
    std::vector<engine::RefPtr<engine::Node>> held(collected.begin(), collected.end());
    // Backwards through a breadth-first list means children before parents: dialog, panel, button
    // go back as button, panel, dialog. Each is detached from its parent before that parent is
    // reset.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        addObject(it->get());
    }
    if (!_isLabel(node)) {
        // The pooled descendants are already detached, so this removes what was not pooled.
        node->removeAllChildrenWithCleanup(false);
    }
    if (detach) {
        // A node that went back is to be reused and gets no cleanup; any other is removed for
        // good.
        node->removeFromParentAndCleanup(!selfPooled);
    }
    return selfPooled;
}

void WPoolManager::clear() {
    // The lists first: the kept-alive table may hold the last reference, and a node that dies
    // must not be waiting in a list any more.
    _waiting.clear();
    _lists.clear();
    _keptAlive.clear();
}

std::size_t WPoolManager::getWaitingCount(const std::string& kind) const {
    // Uses find, not the index operator, so that asking about a kind does not create an empty list
    // for it.
    auto it = _lists.find(kind);
    return it == _lists.end() ? 0 : it->second.size();
}

std::string WPoolManager::getDebug() const {
    auto count = [this](const char* kind) { return static_cast<int>(getWaitingCount(kind)); };
    char line[160];
    // snprintf cuts the text to the buffer, so very large counts could shorten the line but not
    // overrun it.
    std::snprintf(line, sizeof line,
                  "s: %d, b: %d, eff: %d, cell: %d, fruit: %d, progress: %d, wlabel: %d",
                  count(kSprite), count(kButton), count("effectsprite"), count("cellsprite"),
                  count("fruitsprite"), count(kProgressTimer), count(kLabel));
    return line;
}
