/*
 * Keeps a flat list of observers and calls those whose name matches a post. Removing only sets a
 * flag, and post erases flagged entries once its calls are done, so a handler can remove observers
 * without moving the list under a running loop.
 */
#include "engine/base/Notification.h"

#include "engine/base/EventSink.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    m_observers.push_back({owner, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (auto& o : m_observers)
        if (o.owner == owner && o.name == name) o.removed = true;
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (auto& o : m_observers)
        if (o.owner == owner) o.removed = true;
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    emitEvent("notification " + name);
    // Copy so handlers may add or remove observers safely.
    std::vector<Observer> snapshot = m_observers;
    for (const auto& o : snapshot) {
        // The flag in the snapshot dates from before the first handler ran, so the live list is
        // asked again below.
        if (o.removed || o.name != name) continue;
        // Skip observers removed by an earlier handler of this post.
        bool stillThere = std::any_of(m_observers.begin(), m_observers.end(), [&](const Observer& cur) {
            return !cur.removed && cur.owner == o.owner && cur.name == o.name;
        });
        if (stillThere) o.handler(object);
    }
    // A handler may itself post and get here first; the outer post is unaffected because it walks
    // its own snapshot.
    m_observers.erase(
        std::remove_if(m_observers.begin(), m_observers.end(), [](const Observer& o) { return o.removed; }),
        m_observers.end());
}

} // namespace engine
