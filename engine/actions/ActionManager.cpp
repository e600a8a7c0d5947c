#include "engine/actions/ActionManager.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Removed entries are compacted away once they outnumber the live ones by this.
constexpr std::size_t kCompactSlack = 32;
} // namespace

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    RefPtr<Action> keep(action); // the old entry may hold the last reference
    // An action runs on one node at a time: running it again (an Animate
    // kept by the game, say) restarts it instead of stepping it twice a frame.
    if (auto it = m_byAction.find(action); it != m_byAction.end()) markRemoved(*it->second);
    auto entry = std::make_unique<Entry>();
    entry->action = std::move(keep);
    entry->target = target;
    entry->fresh = m_updating;
    m_byAction[action] = entry.get();
    TargetEntries& t = m_byTarget[target];
    t.entries.push_back(entry.get());
    ++t.live;
    m_entries.push_back(std::move(entry));
    if (!m_updating) finishRemoval();
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (auto it = m_byAction.find(action); it != m_byAction.end()) markRemoved(*it->second);
    if (!m_updating) finishRemoval();
}

void ActionManager::removeAllActions(Node* target) {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end()) {
        // Taken out: stopping an action may start others on the node, which
        // go into the node's list afresh (and stay).
        const std::vector<Entry*> entries = std::exchange(it->second.entries, {});
        for (Entry* e : entries)
            if (!e->removed) markRemoved(*e);
    }
    if (!m_updating) finishRemoval();
}

void ActionManager::removeAllActionsEverywhere() {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i]->removed) markRemoved(*m_entries[i]);
    if (!m_updating) finishRemoval();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end())
        for (Entry* e : it->second.entries)
            if (!e->removed && e->action->tag() == tag) {
                markRemoved(*e);
                break;
            }
    if (!m_updating) finishRemoval();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end())
        for (const Entry* e : it->second.entries)
            if (!e->removed && e->action->tag() == tag) return e->action.get();
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? 0 : it->second.live;
}

std::size_t ActionManager::runningActionCount() const {
    return m_byAction.size();
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    if (auto it = m_byTarget.find(target); it != m_byTarget.end())
        for (const Entry* e : it->second.entries)
            if (!e->removed) out.push_back(e->action.get());
    return out;
}

void ActionManager::unlink(Entry& e) {
    e.removed = true;
    ++m_removedCount;
    m_byAction.erase(e.action.get());
    auto it = m_byTarget.find(e.target);
    if (it == m_byTarget.end()) return;
    TargetEntries& t = it->second;
    if (--t.live == 0)
        m_byTarget.erase(it);
    else if (t.entries.size() > 2 * t.live + kCompactSlack)
        prune(t);
}

void ActionManager::markRemoved(Entry& e) {
    unlink(e);
    Action* action = e.action.get();
    // Let go of by finishRemoval() once it has stopped, or when the update ends.
    if (!m_updating) m_releasing.push_back(std::move(e.action));
    // The action stepping right now is stopped once its step returns.
    if (action != m_current)
        action->stop();
    else
        s_currentCancelled = true;
}

bool ActionManager::s_currentCancelled = false;

void ActionManager::prune(TargetEntries& t) {
    t.entries.erase(std::remove_if(t.entries.begin(), t.entries.end(), [](const Entry* e) { return e->removed; }),
                    t.entries.end());
}

void ActionManager::finishRemoval() {
    // Removed entries hold their actions no more; the actions go (possibly
    // releasing nodes, whose destructors call back here) once the lists are
    // consistent again.
    std::vector<RefPtr<Action>> releasing;
    releasing.swap(m_releasing);
    if (m_removedCount > m_byAction.size() + kCompactSlack) compact();
}

void ActionManager::compact() {
    if (m_removedCount == 0) return;
    // Indexes of live nodes must not point at the entries freed here.
    for (const auto& e : m_entries)
        if (e->removed)
            if (auto it = m_byTarget.find(e->target); it != m_byTarget.end()) prune(it->second);
    std::vector<RefPtr<Action>> releasing; // let go of after the list is consistent
    for (auto& e : m_entries)
        if (e->removed && e->action) releasing.push_back(std::move(e->action));
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const std::unique_ptr<Entry>& e) { return e->removed; }),
        m_entries.end());
    m_removedCount = 0;
}

void ActionManager::update(float dtSeconds) {
    m_updating = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Entries stay where they are during an update; the list may grow.
        Entry& entry = *m_entries[i];
        if (entry.removed || entry.fresh || !entry.target->isRunning()) continue;
        // Copies: callbacks may release the node or remove the entry.
        RefPtr<Action> action = entry.action;
        RefPtr<Node> keepAlive(entry.target);
        m_current = action.get();
        s_currentCancelled = false;
        action->step(dtSeconds);
        m_current = nullptr;
        s_currentCancelled = false;
        if (entry.removed) {
            // Not when its own callback ran it again: it has just restarted.
            if (!m_byAction.count(action.get())) action->stop();
            continue;
        }
        if (action->isDone()) {
            unlink(entry);
            action->stop();
        }
    }
    m_updating = false;
    for (auto& e : m_entries)
        e->fresh = false;
    compact();
}

} // namespace engine
