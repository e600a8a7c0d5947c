/*
 * Keeps one list of running actions for all nodes and steps it in start order. Removal only marks
 * an entry and stops its action; compact() erases marked entries later, so callbacks can add or
 * remove actions while update() is walking the list. Lookups and counts skip marked entries.
 */
#include "engine/actions/ActionManager.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    RefPtr<Action> keep(action); // the old entry may hold the last reference
    // An action runs on one node at a time: running it again (an Animate
    // kept by the game, say) restarts it instead of stepping it twice a frame.
    for (auto& e : m_entries)
        if (!e.removed && e.action.get() == action) {
            // Has to come before startWithTarget() below, because stop() clears the target that
            // the restart sets.
            markRemoved(e);
            break;
        }
    // During an update the entry is fresh and the running loop skips it; otherwise the next update
    // steps it.
    m_entries.push_back({keep, target, false, m_updating});
    action->startWithTarget(target);
}

bool ActionManager::isListed(const Action* action) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.removed && e.action.get() == action; });
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : m_entries)
        if (!e.removed && e.action.get() == action) {
            markRemoved(e);
            break;
        }
    // Erasing during an update would shift the entries under the loop's index, so update()
    // compacts at its end instead.
    if (!m_updating) compact();
}

void ActionManager::removeAllActions(Node* target) {
    for (auto& e : m_entries)
        if (!e.removed && e.target == target) markRemoved(e);
    if (!m_updating) compact();
}

void ActionManager::removeAllActionsEverywhere() {
    for (auto& e : m_entries)
        if (!e.removed) markRemoved(e);
    if (!m_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : m_entries)
        if (!e.removed && e.target == target && e.action->tag() == tag) {
            // Only the earliest started match goes; others with the same tag on this node keep
            // running.
            markRemoved(e);
            break;
        }
    if (!m_updating) compact();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    for (const auto& e : m_entries)
        if (!e.removed && e.target == target && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [&](const Entry& e) { return !e.removed && e.target == target; }));
}

std::size_t ActionManager::runningActionCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    for (const auto& e : m_entries)
        if (!e.removed && e.target == target) out.push_back(e.action.get());
    return out;
}

// Stopping the current action here would clear its target while its step may still use it, so the
// flag tells enclosing sequences and repeats to stop advancing.
void ActionManager::markRemoved(Entry& e) {
    e.removed = true;
    // The action stepping right now is stopped once its step returns.
    if (e.action.get() != m_current)
        e.action->stop();
    else
        s_currentCancelled = true;
}

bool ActionManager::s_currentCancelled = false;

void ActionManager::compact() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                    m_entries.end());
}

void ActionManager::update(float dtSeconds) {
    m_updating = true;
    // The size is read again on each pass because callbacks may append. Nothing is erased before
    // the end, so i still names the same entry after the step.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Actions of a node that isn't running stay listed without advancing, and resume from the
        // same elapsed time.
        if (m_entries[i].removed || m_entries[i].fresh || !m_entries[i].target->isRunning()) continue;
        // Copies: callbacks may add entries (reallocating) or release the node.
        RefPtr<Action> action = m_entries[i].action;
        RefPtr<Node> keepAlive(m_entries[i].target);
        m_current = action.get();
        s_currentCancelled = false;
        action->step(dtSeconds);
        m_current = nullptr;
        s_currentCancelled = false;
        // If the action restarted itself, entry i is marked but a fresh entry holds the same
        // object, and stop() would clear its new target.
        if (m_entries[i].removed) {
            // Not when its own callback ran it again: it has just restarted.
            if (!isListed(action.get())) action->stop();
            continue;
        }
        // Tested only after a step, so even a zero-duration action gets its update(1).
        if (action->isDone()) {
            m_entries[i].removed = true;
            action->stop();
        }
    }
    m_updating = false;
    // Entries added during this update become eligible for the next one.
    for (auto& e : m_entries)
        e.fresh = false;
    compact();
}

} // namespace engine
