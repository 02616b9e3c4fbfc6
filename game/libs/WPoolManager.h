// WPoolManager: keeps sprites, buttons, labels and progress bars for reuse, so that play never
// creates and destroys nodes at the rate pieces, effects and texts come and go.
//
// Every pooled object carries its kind in the node's user-data slot. The widget factories take
// objects with getObject(); screens, dialogs and effects give whole subtrees back when they end.
// The pool keeps every object it has made or been given alive for the whole run.
//
//     auto* pool = WPoolManager::getInstance();
//     pool->preload(WPoolManager::kSprite, 200);
//     engine::Node* node = pool->getObject(WPoolManager::kSprite);  // oldest waiting one
//     pool->privateCleanObject(dialog);  // the dialog and every pooled node inside it go back
#pragma once

#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

class WPoolManager {
  public:
    static constexpr const char* kSprite = "sprite";
    static constexpr const char* kButton = "button";
    static constexpr const char* kProgressTimer = "wprogresstimer";
    static constexpr const char* kLabel = "wlabel";

    static WPoolManager* getInstance();
    WPoolManager(const WPoolManager&) = delete;
    WPoolManager& operator=(const WPoolManager&) = delete;

    // Makes `count` new objects of a known kind and puts them in its list.
    void preload(const std::string& kind, int count);
    // The oldest waiting object of the kind, reset; a new one when none waits; nullptr for an
    // unknown kind. Handed out autoreleased.
    engine::Node* getObject(const std::string& kind);
    // Gives a node back; an empty kind means the node's own tag decides. False when the node is
    // missing, of no known kind, or already waiting.
    bool addObject(engine::Node* node, const std::string& kind = "");
    // Gives back every pooled descendant (and the node itself when includeSelf is set and it is
    // pooled), removes what is left of its children and, with detach, takes it off its parent.
    // True when the node itself went back.
    bool cleanObject(engine::Node* node, bool includeSelf, bool detach);
    void privateCleanObject(engine::Node* node) { cleanObject(node, true, true); }
    void privateChildrenObject(engine::Node* node) { cleanObject(node, false, false); }
    // Returns a pooled node to its neutral state and takes it off its parent.
    void cleanAndResetContent(engine::Node* node);
    // Removes every child, except from a label (its letters are its own).
    void cleanAllChildrent(engine::Node* node, const std::string& name, bool cleanup);
    // The pooled descendants, breadth first; a label's children are not visited.
    void getChildrenInPool(engine::Node* node, std::vector<engine::Node*>& out) const;
    std::string getDebug() const;
    // Lets go of every object it keeps, waiting or handed out: for a run that starts afresh
    // after its scene is gone (a fuzzed game), never while a screen still holds pooled nodes.
    void clear();

    // How many objects wait in a kind's list.
    std::size_t getWaitingCount(const std::string& kind) const;
    // The kind a node was tagged with, or "" for a node that is not a pool object.
    static std::string kindOf(const engine::Node* node);
    // Where and how every kind stands once reset: at (0, 0) by its centre, upright, at scale 1,
    // opaque, white, at z-order 0.
    static void resetPlacement(engine::Node* node);

  private:
    WPoolManager() = default;
    engine::Node* _makeObject(const std::string& kind);
    // The kind's name (one of the k... constants, comparable by address) or nullptr.
    static const char* _kindName(const engine::Node* node);
    static void _tag(engine::Node* node, const std::string& kind);
    static bool _isLabel(const engine::Node* node);
    static bool _fitsKind(const engine::Node* node, const std::string& kind);
    void _keepAlive(engine::Node* node);

    std::map<std::string, std::deque<engine::RefPtr<engine::Node>>> _lists;
    // What waits in any list, so that giving back stays cheap however long the lists grow.
    std::unordered_set<const engine::Node*> _waiting;
    // Objects of a known kind are never destroyed, given back or not.
    std::unordered_map<const engine::Node*, engine::RefPtr<engine::Node>> _keptAlive;
};
