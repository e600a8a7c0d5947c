/*
 * Turns frame time into progress for timed actions and runs instant ones in a single step. Each
 * start clears the state of the previous run, so one object can be run again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsedSeconds = 0.0;
}

bool ActionInterval::initWithDuration(float durationSeconds) {
    setDuration(std::max(durationSeconds, 0.0f));
    return true;
}

void ActionInterval::step(float dtSeconds) {
    m_elapsedSeconds += dtSeconds;
    double d = duration();
    // Stays 1 for a zero duration, which avoids dividing by zero. With 0.5 s, 0.25 s elapsed gives
    // 0.5.
    float progress = 1.0f;
    if (d > 0.0) {
        progress = m_elapsedSeconds + kActionTimeSlackSeconds >= d ? 1.0f : static_cast<float>(m_elapsedSeconds / d);
    }
    update(std::clamp(progress, 0.0f, 1.0f));
}

bool ActionInterval::isDone() const {
    // Uses the same slack as step(), so the action ends on the step that passed 1 to update().
    return m_elapsedSeconds + kActionTimeSlackSeconds >= duration();
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    update(1.0f);
    m_done = true;
}

} // namespace engine
