#include "engine/scheduler/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Timers compare elapsed time with a little slack so that 60 steps of 1/60 s
// reach exactly one second.
constexpr double kTimeSlackSeconds = 1e-7;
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
        t->elapsedSeconds += dtSeconds;
        bool due = t->intervalSeconds <= 0.0 || t->elapsedSeconds + kTimeSlackSeconds >= t->intervalSeconds;
        if (!due) continue;
        float dt = t->intervalSeconds <= 0.0 ? static_cast<float>(dtSeconds) : static_cast<float>(t->elapsedSeconds);
        if (t->intervalSeconds > 0.0) {
            t->elapsedSeconds = std::max(0.0, t->elapsedSeconds - t->intervalSeconds);
            // A timer shorter than the frame runs once a frame; what it can't
            // catch up is dropped rather than piling up (and growing its dt).
            if (t->elapsedSeconds >= t->intervalSeconds)
                t->elapsedSeconds = std::fmod(t->elapsedSeconds, t->intervalSeconds);
        } else {
            t->elapsedSeconds = 0.0;
        }
        // Keep the callback alive while it runs: it may unschedule itself.
        Callback callback = t->callback;
        Node* target = t->target;
        SelectorKey key = t->key;
        bool once = !t->repeat;
        {
            RefPtr<Node> keepAlive(target);
            callback(dt);
            if (once) {
                if (Timer* first = find(target, key)) first->removed = true;
            }
        }
    }
    m_updating = false;
    if (!m_inFrame)
        for (auto& t : m_timers)
            t->fresh = false;
    compact();
}

void Scheduler::endFrame() {
    m_inFrame = false;
    for (auto& t : m_timers)
        t->fresh = false;
}

} // namespace engine
