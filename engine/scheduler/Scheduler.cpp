#include "engine/scheduler/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Timers compare elapsed time with a little slack so that 60 steps of 1/60 s
// reach exactly one second, and so that an interval given as a float (4.3f is
// 4.3000002 s) is reached by the steps that make up its decimal value.
constexpr double kTimeSlackSeconds = 1e-7;

bool reached(double elapsedSeconds, double intervalSeconds) {
    const double slack = kTimeSlackSeconds + intervalSeconds * std::numeric_limits<float>::epsilon();
    return elapsedSeconds + slack >= intervalSeconds;
}

} // namespace

Scheduler::Timer* Scheduler::find(const Node* target, const SelectorKey& key) {
    for (auto& t : m_timers)
        if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const SelectorKey& key) const {
    for (const auto& t : m_timers)
        if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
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
    m_timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const SelectorKey& key) {
    if (Timer* t = find(target, key)) t->removed = true;
    if (!m_updating) compact();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : m_timers)
        if (t->target == target) t->removed = true;
    if (!m_updating) compact();
}

void Scheduler::unscheduleEverything() {
    for (auto& t : m_timers)
        t->removed = true;
    if (!m_updating) compact();
}

bool Scheduler::isScheduled(const Node* target, const SelectorKey& key) const {
    return find(target, key) != nullptr;
}

std::size_t Scheduler::timerCount(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(m_timers.begin(), m_timers.end(),
                                                  [&](const auto& t) { return !t->removed && t->target == target; }));
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return !t->removed; }));
}

void Scheduler::compact() {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return t->removed; }),
                   m_timers.end());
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
    // Copies: the callback may unschedule its timer (or all of its node's)
    // and schedule new ones while it runs.
    Callback callback = timer.callback;
    Node* target = timer.target;
    SelectorKey key = timer.key;
    RefPtr<Node> keepAlive(target);
    callback(dtSeconds);
    if (timer.repeat) return true;
    if (Timer* first = find(target, key)) first->removed = true;
    return false;
}

void Scheduler::endFrame() {
    m_inFrame = false;
    for (auto& t : m_timers)
        t->fresh = false;
}

} // namespace engine
