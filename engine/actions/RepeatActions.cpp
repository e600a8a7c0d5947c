/*
 * Both loops take one inner action through start, update and stop for each cycle, with a started
 * flag that keeps start and stop paired. Repeat is handed an absolute time and derives the cycle's
 * local time from the cycle count, while RepeatForever adds up the step times itself and subtracts
 * one duration per finished cycle. A long step can finish several cycles in one call, and neither
 * loop goes on to another cycle once the running step is cancelled.
 */
#include "engine/actions/RepeatActions.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"

namespace engine {

// --- Repeat ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, int times) {
    return createObject<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, int times) {
    if (!action) {
        logText("Repeat: no action to repeat");
        return false;
    }
    if (times < 0) {
        log("Repeat: %d times makes no sense; it runs 0 times", times);
        times = 0;
    }
    m_inner.reset(action);
    m_times = times;
    return initWithTotalDuration(static_cast<double>(action->duration()) * times);
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_cycle = 0;
    m_innerStarted = false;
}

void Repeat::stop() {
    // The inner action starts only at the first update, so a stop before that must not reach it.
    if (m_innerStarted) m_inner->stop();
    m_innerStarted = false;
    CompositeAction::stop();
}

void Repeat::updateToTime(double seconds) {
    double d = m_inner->duration();
    while (m_cycle < m_times) {
        if (!m_innerStarted) {
            m_inner->startWithTarget(target());
            m_innerStarted = true;
        }
        // From the cycle's own start time, so nothing accumulates.
        double local = seconds - d * m_cycle;
        // With d = 1, seconds = 2.5 and m_cycle = 1, local is 1.5: cycle 1 is finished at d and
        // stopped, and the next pass updates cycle 2 at 0.5.
        bool complete = reachesEnd(local, d);
        updateActionAtTime(*m_inner, complete ? d : local);
        // Checked before the cycle is closed, so a cancelled step neither stops the inner action
        // here nor starts another cycle.
        if (stepCancelled() || !complete) return;
        m_inner->stop();
        m_innerStarted = false;
        ++m_cycle;
    }
}

// --- RepeatForever ------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createObject<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        logText("RepeatForever: no action to repeat");
        return false;
    }
    m_inner.reset(action);
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_cycleSeconds = 0.0;
    m_completedCycles = 0;
    m_innerStarted = false;
}

void RepeatForever::stop() {
    if (m_innerStarted) m_inner->stop();
    m_innerStarted = false;
    Action::stop();
}

void RepeatForever::startInner() {
    if (m_innerStarted) return;
    m_inner->startWithTarget(target());
    m_innerStarted = true;
}

void RepeatForever::step(float dtSeconds) {
    double d = m_inner->duration();
    m_cycleSeconds += dtSeconds;
    // A zero-length cycle would never end within the frame: one per step.
    bool oncePerStep = d <= kActionTimeSlackSeconds;
    while (oncePerStep || reachesEnd(m_cycleSeconds, d)) {
        startInner();
        updateActionAtTime(*m_inner, d);
        if (ActionManager::currentStepCancelled()) return;
        m_inner->stop();
        m_innerStarted = false;
        ++m_completedCycles;
        // Carry the time past the end into the next cycle (may be a hair
        // below zero when the end was reached within the slack).
        m_cycleSeconds = oncePerStep ? 0.0 : m_cycleSeconds - d;
        if (oncePerStep) return;
    }
    // With d = 1 and 0.9 s already in the cycle, a step of 0.3 finishes that cycle in the loop and
    // starts the next one here at 0.2.
    startInner();
    updateActionAtTime(*m_inner, m_cycleSeconds);
}

// Starts the inner action if needed, but leaves the cycle time and count alone, so the next step
// carries on from the old cycle time.
void RepeatForever::update(float progress) {
    startInner();
    m_inner->update(progress);
}

} // namespace engine
