#pragma once

#include "engine/actions/Action.h"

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
        RefPtr<Action> action;
        Node* target = nullptr; // not retained: nodes remove their actions when they go
        bool removed = false;
        bool fresh = false; // started during the current update
    };
    void markRemoved(Entry& e);
    bool isListed(const Action* action) const; // has an entry not removed
    void compact();

    std::vector<Entry> m_entries;
    bool m_updating = false;
    Action* m_current = nullptr; // the action inside step() right now
    static bool s_currentCancelled;
};

} // namespace engine
