#pragma once

#include "engine/actions/Action.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// Runs the actions of all nodes once per frame. Actions of one node run side
// by side in the order they were started; only nodes in the running scene
// advance. Stopping or starting actions from inside an action's callback is
// safe; an action started during an update first steps in the next frame.
class ActionManager {
public:
    // Starts `action` on `target`. An action already running (on this node or
    // another) is stopped there first and starts over.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    // Stops every action of every node.
    void removeAllActionsEverywhere();
    void removeActionByTag(int tag, Node* target);
    Action* actionByTag(int tag, const Node* target) const;
    std::size_t runningActionCount(const Node* target) const;
    std::size_t runningActionCount() const;
    // Running actions of a node, in start order (the runner's dump).
    std::vector<Action*> actionsOf(const Node* target) const;

    void update(float dtSeconds);

    // True while the action being stepped has been stopped from inside its own
    // step (a callback stopped it). Sequences, spawns and repeats check it
    // after each member and stop advancing.
    static bool currentStepCancelled() { return s_currentCancelled; }

private:
    struct Entry {
        RefPtr<Action> action;  // released once removed (outside an update at once, else when it ends)
        Node* target = nullptr; // not retained: nodes remove their actions when they go
        bool removed = false;
        bool fresh = false; // started during the current update
    };
    // A node's entries in start order. Removed ones are dropped from it now
    // and then, and always before compact() frees them.
    struct TargetEntries {
        std::vector<Entry*> entries;
        std::size_t live = 0;
    };
    // Marks the entry removed and takes it out of the indexes; then stops it.
    void markRemoved(Entry& e);
    void unlink(Entry& e);
    // After a removal outside an update: lets go of the removed actions and
    // compacts when removed entries outnumber the live ones.
    void finishRemoval();
    void compact();
    static void prune(TargetEntries& t);

    // Every entry in start order (the order actions step in), including
    // removed ones until compact(). Entries don't move: indexes point at them.
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<const Action*, Entry*> m_byAction;      // live entries
    std::unordered_map<const Node*, TargetEntries> m_byTarget; // nodes with live entries
    std::size_t m_removedCount = 0;                            // removed entries still in m_entries
    std::vector<RefPtr<Action>> m_releasing;                   // removed outside an update, let go by finishRemoval()
    bool m_updating = false;
    Action* m_current = nullptr; // the action inside step() right now
    static bool s_currentCancelled;
};

} // namespace engine
