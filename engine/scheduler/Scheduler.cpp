#include "engine/scheduler/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Timers compare elapsed time with a little slack so that 60 steps of 1/60 s
// reach exactly one second, and so that an interval given as a float (4.3f is
// 4.3000002 s) is reached by the steps that make up its decimal value.
constexpr double kTimeSlackSeconds = 1e-7;
// Removed timers are compacted away once they outnumber the live ones by this.
constexpr std::size_t kCompactSlack = 32;

bool reached(double elapsedSeconds, double intervalSeconds) {
    const double slack = kTimeSlackSeconds + intervalSeconds * std::numeric_limits<float>::epsilon();
    return elapsedSeconds + slack >= intervalSeconds;
}

} // namespace

std::size_t Scheduler::TimerIdHash::operator()(const TimerId& id) const {
    const std::size_t h = std::hash<std::string_view>{}(id.keyBytes);
    return h ^ (std::hash<const Node*>{}(id.target) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

Scheduler::Timer* Scheduler::find(const Node* target, const SelectorKey& key) const {
    auto it = m_byId.find({target, key.bytes()});
    return it == m_byId.end() ? nullptr : it->second;
}

void Scheduler::schedule(Node* target, const SelectorKey& key, Callback callback, double intervalSeconds, bool repeat) {
    if (Timer* existing = find(target, key)) {
        existing->intervalSeconds = intervalSeconds;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->intervalSeconds = intervalSeconds;
    timer->repeat = repeat;
    timer->fresh = m_updating || m_inFrame;
    m_byId.emplace(TimerId{target, timer->key.bytes()}, timer.get());
    TargetTimers& t = m_byTarget[target];
    t.timers.push_back(timer.get());
    ++t.live;
    m_timers.push_back(std::move(timer));
}

void Scheduler::markRemoved(Timer& timer) {
    timer.removed = true;
    ++m_removedCount;
    m_byId.erase({timer.target, timer.key.bytes()});
    if (auto it = m_byTarget.find(timer.target); it != m_byTarget.end()) {
        TargetTimers& t = it->second;
        if (--t.live == 0)
            m_byTarget.erase(it);
        else if (t.timers.size() > 2 * t.live + kCompactSlack)
            prune(t);
    }
    // Outside an update nothing runs it any more: its callback goes at once
    // (by finishRemoval); during an update when the update ends.
    if (!m_updating) {
        m_releasing.push_back(std::move(timer.callback));
        timer.callback = nullptr;
    }
}

void Scheduler::unschedule(Node* target, const SelectorKey& key) {
    if (Timer* t = find(target, key)) markRemoved(*t);
    if (!m_updating) finishRemoval();
}

void Scheduler::unscheduleAll(Node* target) {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end()) {
        // Taken out rather than copied: unscheduling runs no callback, so no
        // timer of the node is made meanwhile.
        const std::vector<Timer*> timers = std::exchange(it->second.timers, {});
        for (Timer* t : timers)
            if (!t->removed) markRemoved(*t);
    }
    if (!m_updating) finishRemoval();
}

void Scheduler::unscheduleEverything() {
    for (auto& t : m_timers)
        if (!t->removed) markRemoved(*t);
    if (!m_updating) finishRemoval();
}

bool Scheduler::isScheduled(const Node* target, const SelectorKey& key) const {
    return find(target, key) != nullptr;
}

std::size_t Scheduler::timerCount(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? 0 : it->second.live;
}

std::size_t Scheduler::timerCount() const {
    return m_byId.size();
}

void Scheduler::prune(TargetTimers& t) {
    t.timers.erase(std::remove_if(t.timers.begin(), t.timers.end(), [](const Timer* timer) { return timer->removed; }),
                   t.timers.end());
}

void Scheduler::finishRemoval() {
    // The callbacks (and what they hold) go once the lists are consistent.
    std::vector<Callback> releasing;
    releasing.swap(m_releasing);
    if (m_removedCount > m_byId.size() + kCompactSlack) compact();
}

void Scheduler::compact() {
    if (m_removedCount == 0) return;
    // Indexes of nodes with live timers must not point at the timers freed here.
    for (const auto& t : m_timers)
        if (t->removed)
            if (auto it = m_byTarget.find(t->target); it != m_byTarget.end()) prune(it->second);
    std::vector<std::unique_ptr<Timer>> removed; // freed after the list is consistent
    for (auto& t : m_timers)
        if (t->removed) removed.push_back(std::move(t));
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), nullptr), m_timers.end());
    m_removedCount = 0;
}

void Scheduler::update(double dtSeconds) {
    m_updating = true;
    // Timers made by callbacks are appended; they carry `fresh` and wait for
    // the next frame. Index access because the vector may grow meanwhile.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        Timer* t = m_timers[i].get();
        if (t->removed || t->fresh || !t->target->isRunning()) continue;
        // An interval within the slack of 0 would be due again however
        // little time is left, so catching up would never end: it runs once a
        // frame, as 0 does.
        if (t->intervalSeconds <= 0.0 || reached(0.0, t->intervalSeconds)) {
            run(*t, static_cast<float>(dtSeconds));
            continue;
        }
        t->elapsedSeconds += dtSeconds;
        // Every run that came due in this frame, so a frame longer than the
        // interval loses none. The first gets the time since the previous
        // run, the others one interval each. A run may stop or re-time its
        // timer, or take its node out of the scene.
        bool first = true;
        while (!t->removed && t->intervalSeconds > 0.0 && !reached(0.0, t->intervalSeconds) && t->target->isRunning() &&
               reached(t->elapsedSeconds, t->intervalSeconds)) {
            const float dt = static_cast<float>(first ? t->elapsedSeconds : t->intervalSeconds);
            t->elapsedSeconds = std::max(0.0, t->elapsedSeconds - t->intervalSeconds);
            first = false;
            if (!run(*t, dt)) break;
        }
    }
    m_updating = false;
    if (!m_inFrame)
        for (auto& t : m_timers)
            t->fresh = false;
    compact();
}

bool Scheduler::run(Timer& timer, float dtSeconds) {
    // The callback may unschedule its timer (or all of its node's) and
    // schedule new ones while it runs: during an update a removed timer keeps
    // its callback and stays where it is until the update ends.
    RefPtr<Node> keepAlive(timer.target);
    timer.callback(dtSeconds);
    if (timer.repeat) return true;
    if (Timer* first = find(timer.target, timer.key)) markRemoved(*first);
    return false;
}

void Scheduler::endFrame() {
    m_inFrame = false;
    for (auto& t : m_timers)
        t->fresh = false;
}

} // namespace engine
